#pragma once
#include <QString>
#include <QStringView>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <variant>
#include <vector>

class BusyButton;
class QAbstractButton;
class WriteOnce;
template<typename T>
struct WriteResult;
class WritePass;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// An in-window form dialog (shown with OverlayHost::showDialog): a title, the form's fields, a line
// for what went wrong, Cancel and a save button. Its save goes through the write road (WriteOnce): it
// stays open while it saves, with the save button busy and disabled, and a second save is ignored; a
// refusal shows inside it and what was typed stays; Cancel, Escape and a tap beside it wait for the
// answer (the overlay host refuses to close it meanwhile). It closes (with true) once the save is done, and
// also when no answer came in time: the write may have been carried out, so it says so in a snack and
// the opener reloads what shows it, as after a save.
//
// A form puts its fields into formLayout() and says in prepareSave() what a save sends.
//
// A form in steps has pages (addPage): each holds its own fields and names its save button, and
// prepareSave() answers for the page on show. A page saved moves on to the next (pageSaved), the
// last closes the form; one that may have been saved closes it whatever the page, as a lock would.
//
// A form whose write ends on a page of its own (a result, the figures of a run) adds an end page:
// once a write was sent it shows that page, filled by showEnd(), in place of closing; the page's
// own buttons close it with closeEnded(). A form may show a wait page while its write runs.
//
// A form in the Bare shape draws its own frame and buttons (a card per choice, buttons per page):
// the buttons that save or cancel it are handed over with saveFrom() and cancelFrom(), and keep
// the road's rules (busy while saving, no Cancel until the answer).
//
// A form shown as a bottom sheet may take the sheet's shape: the grip and the title, the fields
// (they scroll when the window is short), the save button across its width; no Cancel (a tap beside
// it or Escape closes it), and what went wrong shows in a red snack.
//
// Options say what the form's screen draws around its fields, in either shape: the save as a pill at
// the header's right, an icon on it, a bold title and a line under it, a close icon, no grip, a centred
// spinner while it saves, words beside the save's ring. Parts of the form's own go into the header
// (addHeaderAction, headerLayout), above the scrolling fields (fixedLayout) and into the bottom bar
// beside the save (barLayout).
class FormDialog : public QWidget
{
    Q_OBJECT
public:
    enum class Shape { Dialog, Sheet, Bare };

    struct Options
    {
        bool saveInHeader = false;   // the save as a pill at the header's right; no Cancel
        bool darkSave = false;       // that pill dark, not in the accent
        QStringView saveIcon;        // before the save's words (Icons::check); addPage may name a page's own
        bool boldTitle = false;      // a sheet's title bold (a dialog's always is)
        QString subtitle;            // a small grey line under the title
        bool closeButton = false;    // a close icon at the header's right; a dialog then has no Cancel
        bool grip = true;            // a sheet's grip above its header
        bool waitSpinner = false;    // a centred spinner over the form while it saves
        QString busyWords;           // beside the save's small ring while it saves ("SAVING...")
        bool errorInSnack = false;   // a dialog's refusal in a red snack, as a sheet's, not inside
    };

    // Saves what was checked: answers the refusal's text (the write ends Refused with it), or none when
    // it was saved. Failures are left to raise: the write road tells a refusal from an answer that
    // never came.
    using Saving = std::function<QCoro::Task<std::optional<QString>>(const WritePass &pass)>;

    QLabel *titleLabel() const { return m_title; }
    QLabel *subtitleLabel() const { return m_subtitle; }
    QAbstractButton *closeButton() const { return m_close; }
    QLabel *errorLabel() const { return m_errorText; }   // none in the sheet's shape
    BusyButton *saveButton() const { return m_saveButton; }
    bool isSaving() const;
    WriteOnce *write() const { return m_write; }

    // Checks the form and, when it passes, saves it.
    void save();
    // A form in steps: how many pages it has (none for a form of one) and the one on show.
    int pageCount() const { return int(m_pages.size()); }
    int currentPage() const { return m_page; }
    // Closes from the end page: the opener reloads when anything may have been written.
    void closeEnded();

protected:
    // The names of its parts begin with `namePrefix` ("table": "tableDialogTitle", "tableSaveButton").
    FormDialog(const QString &namePrefix, const QString &title, const QString &saveLabel, QWidget *parent = nullptr);
    FormDialog(Shape shape, const QString &namePrefix, const QString &title, const QString &saveLabel,
               QWidget *parent = nullptr);
    FormDialog(Shape shape, const QString &namePrefix, const QString &title, const QString &saveLabel,
               const Options &options, QWidget *parent = nullptr);

    QVBoxLayout *formLayout() const { return m_form; }
    // Above the fields and fixed while they scroll (a preview card, tabs).
    QVBoxLayout *fixedLayout() const { return m_fixed; }
    // The bottom bar: what the form puts there stands before the save at the foot (a stepper).
    QHBoxLayout *barLayout();
    // The header's row: the title's column first (a mark may stand before it, insertWidget(0, …)).
    QHBoxLayout *headerLayout() const { return m_header; }
    // A control of the form's own at the header's right, before the save pill and the close icon.
    void addHeaderAction(QWidget *widget);
    // A page of a form in steps, with the save button's words on it: its fields go into the layout
    // answered. The first page added is shown.
    QVBoxLayout *addPage(const QString &saveLabel, QStringView saveIcon = {});
    void showPage(int page);
    // The page shown once a write was sent, in place of closing: no Cancel or save button on it.
    QVBoxLayout *addEndPage();
    // The page shown while the write runs, in place of the page that sent it.
    QVBoxLayout *addWaitPage();
    // With an end page: fills it from how the sent write ended (settleWrite tells the ends apart).
    virtual void showEnd(const WriteResult<std::optional<QString>> &result);
    // With an end page: a write refused on its way, or one that never reached the back-end, keeps the
    // page that sent it, its words shown as a form without an end page shows them; a write saved, one
    // that may have been, or a save answered in its own words (refused) ends on the end page.
    void keepUnsavedOnPage() { m_unsavedStays = true; }
    // Another button that saves the form, or cancels it: a page's own, a card's.
    void saveFrom(QAbstractButton *button);
    void cancelFrom(QAbstractButton *button);
    // Where a refusal shows: inside the form, or in a red snack in the sheet and bare shapes.
    virtual void showError(const QString &text);
    // After the page on show was saved: the next page, or the form closes after the last.
    virtual void pageSaved(int page);
    // After the last page was saved: closes with true (the opener reloads). A form that hands its
    // opener what it saved, or shows it a moment first, closes itself.
    virtual void formSaved();
    // What the form writes, in the owner's words ("godown"); the name prefix until set.
    void setThing(const QString &thing);
    // Return in this field saves (in the bare shape, through the first button handed to saveFrom).
    void saveOnReturn(QLineEdit *field);
    // What a save does with what was typed: the save to run, or the text of what is wrong (shown
    // inside; nothing is sent).
    virtual std::variant<QString, Saving> prepareSave() = 0;
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<> runSave(Saving saving);
    void setError(const QString &text);
    void bindWrite();
    void bindCancel(QAbstractButton *button);
    void buildDialog(const QString &namePrefix, const QString &title, const QString &saveLabel);
    void buildSheet(const QString &namePrefix, const QString &title, const QString &saveLabel);
    QWidget *buildHeader(const QString &namePrefix, const QString &title);
    void buildSave(const QString &namePrefix, const QString &saveLabel);
    void buildWaitCover();
    void addCloseButton(const QString &namePrefix);
    void showSaveIcon(QStringView icon);
    void buildBare();
    QVBoxLayout *addPageWidget();
    void showStackPage(int index);

    Shape m_shape;
    Options m_options;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QHBoxLayout *m_header = nullptr;
    QAbstractButton *m_close = nullptr;
    QVBoxLayout *m_fixed = nullptr;
    QWidget *m_bar = nullptr;
    QHBoxLayout *m_barRow = nullptr;
    QWidget *m_waitCover = nullptr;
    QVBoxLayout *m_form = nullptr;
    QWidget *m_errorLine = nullptr;
    QLabel *m_errorText = nullptr;
    BusyButton *m_saveButton = nullptr;
    QPushButton *m_cancel = nullptr;
    QWidget *m_actions = nullptr;   // Cancel and save, hidden on the end and wait pages
    WriteOnce *m_write = nullptr;
    QStackedWidget *m_stack = nullptr;
    struct Page
    {
        QWidget *widget;
        QString saveLabel;
        QStringView saveIcon;
    };
    std::vector<Page> m_pages;
    int m_page = 0;
    // A form that redraws its cards drops the buttons it handed over.
    QList<QPointer<QAbstractButton>> m_savesFrom;
    QList<QPointer<QAbstractButton>> m_cancelsFrom;
    int m_endPage = -1;    // stack indexes; not counted among the pages
    int m_waitPage = -1;
    bool m_written = false;   // a sent write was saved or may have been
    bool m_unsavedStays = false;
};
