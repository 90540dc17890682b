/*
 * Declares the sheet that puts widgets around a CreateYearForm. The entered values live in the
 * form and the widgets mirror them through sync(), so code that needs the dates or switches should
 * ask form().
 */
#pragma once
#include "ui/overlays/form_dialog.h"
#include <QDate>
#include <functional>
#include <qcoro/qcorotask.h>

class CreateYearForm;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The new-year sheet over CreateYearForm; closes with true once a year was created, or may have been.
class CreateYearSheet : public FormDialog
{
    Q_OBJECT
public:
    explicit CreateYearSheet(const QString &storeId);
    CreateYearForm *form() const { return m_form; }

protected:
    std::variant<QString, Saving> prepareSave() override;

private:
    // `start` picks the date that the button edits: true for the start, false for the end.
    QPushButton *dateField(const QString &label, const QString &name, bool start, QVBoxLayout *column);
    void addSwitch(QVBoxLayout *rows, const QString &title, const QString &caption, const QString &name, bool on,
                   std::function<void(bool)> set);
    QCoro::Task<> pick(bool start);
    void sync();

    // Created with the sheet as its parent, so it is deleted along with it.
    CreateYearForm *m_form;
    QLabel *m_previewTitle = nullptr;
    QLabel *m_previewDates = nullptr;
    QPushButton *m_startField = nullptr;
    QPushButton *m_endField = nullptr;
    QWidget *m_close = nullptr;
};
