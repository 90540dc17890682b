#pragma once
#include <QDate>
#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>

class BusyButton;
class CreateYearForm;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The new-year sheet over CreateYearForm; closes with the write's end (WriteEnd) once a year was
// created, or may have been.
class CreateYearSheet : public QWidget
{
    Q_OBJECT
public:
    explicit CreateYearSheet(const QString &storeId);
    CreateYearForm *form() const { return m_form; }

private:
    QPushButton *dateField(const QString &label, const QString &name, bool start, QVBoxLayout *column);
    void addSwitch(QVBoxLayout *rows, const QString &title, const QString &caption, const QString &name, bool on,
                   std::function<void(bool)> set);
    QCoro::Task<> pick(bool start);
    QCoro::Task<> create();
    void sync();

    CreateYearForm *m_form;
    QLabel *m_previewTitle = nullptr;
    QLabel *m_previewDates = nullptr;
    QPushButton *m_startField = nullptr;
    QPushButton *m_endField = nullptr;
    BusyButton *m_create = nullptr;
    QWidget *m_close = nullptr;
};
