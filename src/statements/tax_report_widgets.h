#pragma once
#include "statements/tax_reports.h"
#include <QColor>
#include <QFont>
#include <QScrollArea>

class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The pieces the tax and compliance reports are laid out with.
namespace TaxWidgets {

QColor toneColor(TaxReports::Tone tone);
// A label showing a text as it is (back-end texts are never read as markup).
QLabel *text(const QString &text, QWidget *parent, QFont font, const QColor &colour);
QFont font(qreal pointSize, QFont::Weight weight = QFont::Normal);
// The amber box with an information icon that holds a note or disclaimer; it wraps.
QFrame *noteBox(const QString &name, const QString &note, QWidget *parent);
// A filter chip, drawn as every chip: chosen in the accent. The report's own accent does not tint it.
void styleFilterChip(QPushButton *chip, bool chosen, const QColor &accent);

} // namespace TaxWidgets

// The scrolling page of a report: a centred column, at most kMaxWidth wide, with 40 points of free
// space at its foot. Pulling past its top asks again.
class TaxReportPage : public QScrollArea
{
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 920;

    explicit TaxReportPage(const QString &name, QWidget *parent = nullptr);
    // The column a report fills; widgets above `keep` stay (a screen's filter chips).
    QVBoxLayout *column() const { return m_column; }
    // Removes what the last report put into the column, keeping its first `keep` items.
    void clear(int keep = 0);

protected:
    // The keyboard scrolls the page as it scrolls a statement: Home and End too.
    void keyPressEvent(QKeyEvent *event) override;

private:
    QVBoxLayout *m_column = nullptr;
};
