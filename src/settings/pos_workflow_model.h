#pragma once
#include <QObject>
#include <QString>

// The counter customer workflow card's state: the stored way, read once when the settings open,
// and the choice of another, written before it shows as chosen.
class PosWorkflowModel : public QObject
{
    Q_OBJECT
public:
    explicit PosWorkflowModel(QObject *parent = nullptr);

    // Reads the stored way ("ask_first" when none is stored).
    void load();
    QString workflow() const { return m_workflow; }
    void choose(const QString &value);

Q_SIGNALS:
    void changed();

private:
    QString m_workflow;
};
