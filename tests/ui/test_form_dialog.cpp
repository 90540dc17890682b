#include "core/api_exception.h"
#include "core/write_once.h"
#include "support/screen_fixture.h"
#include "support/test_gate.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "ui/kit/busy_button.h"
#include "ui/overlays/form_dialog.h"
#include "ui/overlays/overlay_host.h"
#include "ui/theme/icons.h"
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace test_form_dialog {

namespace {
// A form of one field whose save waits for the test's gate and then answers `answer`.
class NameDialog : public FormDialog
{
public:
    QLineEdit *name;
    TestGate *gate;
    std::optional<QString> answer;
    std::optional<FailureKind> failure;   // raised instead of answering
    QStringList sent;
    using FormDialog::barLayout;
    using FormDialog::fixedLayout;

    explicit NameDialog(TestGate *saveGate, Shape shape = Shape::Dialog, const Options &options = {})
        : FormDialog(shape, QStringLiteral("name"), QStringLiteral("New Name"), QStringLiteral("Save Name"), options),
          gate(saveGate)
    {
        name = new QLineEdit(this);
        formLayout()->addWidget(name);
        saveOnReturn(name);
    }

protected:
    std::variant<QString, Saving> prepareSave() override
    {
        const QString typed = name->text().trimmed();
        if (typed.isEmpty())
            return QStringLiteral("Name is required.");
        return Saving([this, typed](const WritePass &) -> QCoro::Task<std::optional<QString>> {
            sent << typed;
            co_await gate->wait();
            if (failure)
                throw GeneralException(QStringLiteral("Failed to save name: ApiException: Network error: "
                                                      "TimeoutException: No answer within 30 seconds"),
                                       *failure);
            co_return answer;
        });
    }
};
// A form in two steps: a code, then a name. Each page's save waits for the gate and answers `answer`.
class StepsDialog : public NameDialog
{
public:
    QLineEdit *code;

    explicit StepsDialog(TestGate *saveGate) : NameDialog(saveGate)
    {
        code = new QLineEdit;
        addPage(QStringLiteral("Verify"))->addWidget(code);
        addPage(QStringLiteral("Add Member"))->addWidget(name);
    }

protected:
    std::variant<QString, Saving> prepareSave() override
    {
        if (currentPage() == 1)
            return NameDialog::prepareSave();
        const QString typed = code->text();
        if (typed.size() != 4)
            return QStringLiteral("Please enter a valid 4-digit OTP");
        return Saving([this, typed](const WritePass &) -> QCoro::Task<std::optional<QString>> {
            sent << typed;
            co_await gate->wait();
            if (failure)
                throw GeneralException(QStringLiteral("Failed to verify: TimeoutException: gone"), *failure);
            co_return answer;
        });
    }
};
// A form that ends on a page of its own: a wait page while it runs, then what the end was, with a
// Close of its own.
class EndingDialog : public NameDialog
{
public:
    QLabel *waiting = new QLabel(QStringLiteral("Processing…"));
    QLabel *told = new QLabel;
    QPushButton *close = new QPushButton(QStringLiteral("CLOSE"));

    explicit EndingDialog(TestGate *saveGate, bool keepsUnsaved = false) : NameDialog(saveGate)
    {
        if (keepsUnsaved)
            keepUnsavedOnPage();
        addPage(QStringLiteral("Process"))->addWidget(name);
        addWaitPage()->addWidget(waiting);
        QVBoxLayout *end = addEndPage();
        end->addWidget(told);
        end->addWidget(close);
        connect(close, &QPushButton::clicked, this, [this] { closeEnded(); });
    }

protected:
    void showEnd(const WriteResult<std::optional<QString>> &result) override
    {
        settleWrite(result, {.unsaved = [this](const QString &text) { told->setText(QStringLiteral("Failed: ") + text); },
                             .maybeSaved = [this](const QString &text) { told->setText(QStringLiteral("Unknown: ") + text); }});
        if (result.saved())
            told->setText(result.value->value_or(QStringLiteral("Done")));
    }
};
// A form that hands its opener what it saved: it closes itself with the name.
class HandingDialog : public NameDialog
{
public:
    using NameDialog::NameDialog;

protected:
    void formSaved() override { OverlayHost::close(this, sent.constLast()); }
};
} // namespace

class TestFormDialog : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    TestGate *gate = nullptr;
    QPointer<NameDialog> dialog;
    std::shared_ptr<const Outcome<std::optional<QVariant>>> closed;

    void open()
    {
        dialog = new NameDialog(gate);
        closed = startTask(f.host->showDialog(dialog));
        QTRY_VERIFY(dialog->isVisible());
    }

    void submit(bool byReturn)
    {
        if (byReturn)
            QTest::keyClick(dialog->name, Qt::Key_Return);
        else
            QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    }

private Q_SLOTS:
    void init()
    {
        f.openWindow(QSize(800, 600));
        f.showWindow();
        gate = new TestGate(f.window);
    }
    void cleanup() { f.closeWindow(); }

    // A held Return saves once: its repeats, after a refusal too, are no presses of the button.
    void aHeldReturnSavesOnce()
    {
        open();
        dialog->answer = QStringLiteral("Name already taken");
        dialog->name->setText(QStringLiteral("Asha"));
        QTest::keyClick(dialog->name, Qt::Key_Return);
        QCOMPARE(gate->waiting(), 1);
        gate->release();
        QTRY_VERIFY(!dialog->isSaving());
        QCOMPARE(dialog->errorLabel()->text(), QStringLiteral("Name already taken"));
        for (int repeat = 0; repeat < 3; ++repeat) {
            QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(dialog->name, &held);
        }
        QCOMPARE(dialog->sent, QStringList{QStringLiteral("Asha")});
    }

    void partsAreNamedAfterTheForm()
    {
        open();
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("nameDialogTitle"))->text(), QStringLiteral("New Name"));
        QCOMPARE(dialog->saveButton()->objectName(), QStringLiteral("nameSaveButton"));
        QCOMPARE(dialog->saveButton()->label(), QStringLiteral("Save Name"));
        QVERIFY(dialog->findChild<QPushButton *>(QStringLiteral("nameCancelButton")));
        QCOMPARE(dialog->errorLabel()->objectName(), QStringLiteral("nameDialogErrorText"));
        QVERIFY(!dialog->errorLabel()->isVisible());
    }

    // While a save runs the dialog stays open with a busy, disabled button and ignores a second
    // save; a refusal then shows inside and keeps what was typed, and the write ends Refused with its
    // words (nothing reloads) and takes the next save; a success closes it with true.
    void savingAndItsOutcome_data()
    {
        QTest::addColumn<bool>("byReturn");
        QTest::addColumn<QString>("refusal");   // empty: saved
        QTest::newRow("refused, by the button") << false << "Name already taken";
        QTest::newRow("refused, by Return") << true << "Name already taken";
        QTest::newRow("saved, by the button") << false << "";
        QTest::newRow("saved, by Return") << true << "";
    }
    void savingAndItsOutcome()
    {
        QFETCH(bool, byReturn);
        QFETCH(QString, refusal);
        open();
        QList<std::pair<WriteEnd, QString>> ends;
        connect(dialog->write(), &WriteOnce::ended, this, [&ends](WriteEnd end, const QString &text) { ends.append({end, text}); });
        dialog->answer = refusal.isEmpty() ? std::nullopt : std::optional<QString>(refusal);
        dialog->name->setText(QStringLiteral(" Asha "));
        submit(byReturn);
        QVERIFY(dialog->isSaving());
        QVERIFY(dialog->saveButton()->isBusy());
        QVERIFY(!dialog->saveButton()->isEnabled());
        QCOMPARE(gate->waiting(), 1);
        submit(true);
        dialog->save();
        QCOMPARE(dialog->sent, QStringList{QStringLiteral("Asha")});
        QCOMPARE(f.host->modalCount(), 1);
        QVERIFY(!closed->finished);

        gate->release();
        if (refusal.isEmpty()) {
            QTRY_VERIFY(closed->finished);
            QVERIFY(closed->value && closed->value->has_value());
            QCOMPARE(closed->value->value().toBool(), true);
            QTRY_VERIFY(!dialog);
            return;
        }
        QTRY_VERIFY(!dialog->isSaving());
        QCOMPARE(f.host->modalCount(), 1);
        QVERIFY(!closed->finished);
        QCOMPARE(dialog->errorLabel()->text(), refusal);
        QVERIFY(dialog->errorLabel()->isVisible());
        QCOMPARE(dialog->name->text(), QStringLiteral(" Asha "));
        QVERIFY(dialog->saveButton()->isEnabled());
        QVERIFY(!dialog->saveButton()->isBusy());
        QCOMPARE(ends, (QList<std::pair<WriteEnd, QString>>{{WriteEnd::Refused, refusal}}));

        dialog->answer = std::nullopt;
        submit(byReturn);
        QCOMPARE(dialog->sent.size(), 2);
        gate->release();
        QTRY_VERIFY(closed->finished);
        QCOMPARE(closed->value->value().toBool(), true);
        QCOMPARE(ends.size(), 2);
        QCOMPARE(ends.constLast().first, WriteEnd::Saved);
    }

    // A form the check refuses sends nothing and says why inside; the next save clears that line.
    void checkedFormSendsNothing()
    {
        open();
        dialog->name->setText(QStringLiteral("   "));
        dialog->save();
        QVERIFY(!dialog->isSaving());
        QVERIFY(dialog->sent.isEmpty());
        QCOMPARE(dialog->errorLabel()->text(), QStringLiteral("Name is required."));
        QVERIFY(dialog->errorLabel()->isVisible());
        QCOMPARE(dialog->name->text(), QStringLiteral("   "));
        dialog->name->setText(QStringLiteral("Ravi"));
        dialog->save();
        QVERIFY(dialog->isSaving());
        QVERIFY(!dialog->errorLabel()->isVisible());
        gate->release();
        QTRY_VERIFY(closed->finished);
    }

    // A save with no answer in time may have been carried out: the dialog closes (the opener reloads)
    // and says so; a request that never left keeps the form and offers it again. Neither shows the
    // failure's class names.
    void failedSaves_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("text");
        QTest::newRow("time-out") << int(FailureKind::Timeout) << true
                                  << "No answer in time: the name may have been saved. Check the list before trying again.";
        QTest::newRow("unreadable answer") << int(FailureKind::Malformed) << true
                                           << "The answer could not be read: the name may have been saved. Check the "
                                              "list before trying again.";
        QTest::newRow("no connection") << int(FailureKind::Network) << false
                                       << "Could not reach the server: the name was not saved. Check the connection "
                                          "and try again.";
        QTest::newRow("refused") << int(FailureKind::Refusal) << false
                                 << "Failed to save name: No answer within 30 seconds";
    }
    void failedSaves()
    {
        QFETCH(int, kind);
        QFETCH(bool, closes);
        QFETCH(QString, text);
        open();
        dialog->failure = FailureKind(kind);
        dialog->name->setText(QStringLiteral("Asha"));
        submit(false);
        gate->release();
        if (closes) {
            QTRY_VERIFY(closed->finished);
            QVERIFY(closed->value && closed->value->has_value());
            QCOMPARE(closed->value->value().toBool(), true);
            QTRY_COMPARE(snackText(f.host), text);
            return;
        }
        QTRY_VERIFY(!dialog->isSaving());
        QCOMPARE(dialog->errorLabel()->text(), text);
        QVERIFY(dialog->saveButton()->isEnabled());
        QCOMPARE(dialog->name->text(), QStringLiteral("Asha"));
        QVERIFY(!closed->finished);
    }

    // In the sheet's shape there is no Cancel and no error line: what is wrong shows in a red snack
    // and the sheet stays as typed. While it saves, Escape and a tap beside it are refused; it closes
    // with true once saved.
    void sheetShape()
    {
        dialog = new NameDialog(gate, FormDialog::Shape::Sheet);
        closed = startTask(f.host->showBottomSheet(dialog));
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("nameDialogTitle"))->text(), QStringLiteral("New Name"));
        QCOMPARE(dialog->saveButton()->objectName(), QStringLiteral("nameSaveButton"));
        QVERIFY(!dialog->findChild<QPushButton *>(QStringLiteral("nameCancelButton")));
        QVERIFY(!dialog->errorLabel());
        QVERIFY(dialog->saveButton()->width() > dialog->width() / 2);

        dialog->save();
        QCOMPARE(snackText(f.host), QStringLiteral("Name is required."));
        f.host->clearSnackBars();
        dialog->answer = QStringLiteral("Name already taken");
        dialog->name->setText(QStringLiteral("Asha"));
        dialog->save();
        gate->release();
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Name already taken"));
        QTRY_VERIFY(!dialog->isSaving());
        QCOMPARE(f.host->modalCount(), 1);
        QCOMPARE(dialog->name->text(), QStringLiteral("Asha"));
        f.host->clearSnackBars();

        dialog->answer = std::nullopt;
        dialog->save();
        QVERIFY(dialog->isSaving());
        QTest::keyClick(dialog->name, Qt::Key_Escape);
        auto *barrier = f.window->findChild<QWidget *>(QStringLiteral("sheetBarrier"));
        QVERIFY(barrier);
        QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(f.host->modalCount(), 1);
        QVERIFY(!closed->finished);
        QCOMPARE(dialog->sent.size(), 2);
        gate->release();
        QTRY_VERIFY(closed->finished);
        QCOMPARE(closed->value->value().toBool(), true);
    }

    // The options draw what a screen draws around the fields, in either shape: the save as a pill with its
    // icon at the header's right beside the bold title and its line, a close icon after it (held while
    // the write runs, no Cancel), no grip; a part fixed above the fields and a stepper beside the save in
    // the bottom bar; while it saves a centred spinner covers it and the save's ring stands beside
    // "SAVING..."; a refusal shows in a red snack.
    void optionsDrawWhatTheScreenDraws_data()
    {
        QTest::addColumn<bool>("sheet");
        QTest::addColumn<bool>("inHeader");
        QTest::newRow("dialog, save in the header") << false << true;
        QTest::newRow("sheet, save in the header") << true << true;
        QTest::newRow("sheet, save in the bar") << true << false;
    }
    void optionsDrawWhatTheScreenDraws()
    {
        QFETCH(bool, sheet);
        QFETCH(bool, inHeader);
        const FormDialog::Options options{.saveInHeader = inHeader, .saveIcon = Icons::check, .boldTitle = true,
                                          .subtitle = QStringLiteral("Who it is"), .closeButton = true,
                                          .grip = false, .waitSpinner = true,
                                          .busyWords = QStringLiteral("SAVING..."), .errorInSnack = true};
        dialog = new NameDialog(gate, sheet ? FormDialog::Shape::Sheet : FormDialog::Shape::Dialog, options);
        auto *preview = new QLabel(QStringLiteral("Preview"));
        auto *stepper = new QLabel(QStringLiteral("- 1 +"));
        dialog->fixedLayout()->addWidget(preview);
        dialog->barLayout()->insertWidget(0, stepper);
        closed = startTask(sheet ? f.host->showBottomSheet(dialog) : f.host->showDialog(dialog));
        QTRY_VERIFY(dialog->isVisible());
        const auto at = [this](QWidget *w) { return QRect(w->mapTo(dialog, QPoint()), w->size()); };
        QLabel *title = dialog->titleLabel();
        BusyButton *save = dialog->saveButton();
        QVERIFY(title->font().bold());
        QCOMPARE(dialog->subtitleLabel()->text(), QStringLiteral("Who it is"));
        QVERIFY(at(dialog->subtitleLabel()).top() >= at(title).bottom());
        QVERIFY(!dialog->findChild<QPushButton *>(QStringLiteral("nameCancelButton")));
        for (QFrame *frame : dialog->findChildren<QFrame *>())
            QVERIFY(frame->property("role").toString() != QStringLiteral("grip"));
        QAbstractButton *close = dialog->closeButton();
        QVERIFY(close && close->isVisible());
        QCOMPARE(close->objectName(), QStringLiteral("nameCloseButton"));
        QVERIFY(at(close).left() > at(title).right());
        QVERIFY(!save->icon().isNull());
        QVERIFY(at(preview).top() > at(title).bottom() && at(preview).bottom() < at(dialog->name).top());
        QVERIFY(at(stepper).right() < at(save).left() || inHeader);
        if (inHeader) {
            QVERIFY(at(save).left() > at(title).right() && at(save).right() < at(close).left());
            QVERIFY(at(save).top() < at(title).bottom() && at(save).bottom() > at(title).top());
            QVERIFY(!sheet || save->width() < dialog->width() / 3);
            QVERIFY(at(stepper).top() > at(dialog->name).bottom());
        } else {
            QVERIFY(at(save).top() > at(dialog->name).bottom());
            QVERIFY(at(stepper).top() < at(save).bottom() && at(stepper).bottom() > at(save).top());
        }
        if (sheet) {
            QVERIFY(!scrollsAway(preview));
            QVERIFY(!scrollsAway(stepper));
            QVERIFY(scrollsAway(dialog->name));
        }

        dialog->answer = QStringLiteral("Name already taken");
        dialog->name->setText(QStringLiteral("Asha"));
        auto *spinner = dialog->findChild<QWidget *>(QStringLiteral("formWaitSpinner"));
        QVERIFY(spinner && !spinner->isVisible());
        QCOMPARE(save->text(), QStringLiteral("Save Name"));
        dialog->save();
        QVERIFY(dialog->isSaving());
        QVERIFY(spinner->isVisible());
        const QPoint middle = spinner->mapTo(dialog, spinner->rect().center());
        QVERIFY(qAbs(middle.x() - dialog->width() / 2) < 4 && qAbs(middle.y() - dialog->height() / 2) < 4);
        QCOMPARE(save->text(), QStringLiteral("SAVING..."));
        QVERIFY(!close->isEnabled());
        auto *barrier = f.window->findChild<QWidget *>(sheet ? QStringLiteral("sheetBarrier") : QStringLiteral("dialogBarrier"));
        QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(f.host->modalCount(), 1);
        gate->release();
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Name already taken"));
        QVERIFY(!dialog->errorLabel() || !dialog->errorLabel()->isVisibleTo(dialog));
        QVERIFY(!spinner->isVisible());
        QCOMPARE(save->text(), QStringLiteral("Save Name"));
        QVERIFY(!save->icon().isNull());
        QVERIFY(close->isEnabled());
        close->click();
        QTRY_VERIFY(closed->finished);
        QVERIFY(!closed->value->has_value());
    }

    // A form in steps moves on page by page through the same road: a page's refusal keeps it, a page
    // saved shows the next with its own button, the last closes; one that may have been saved closes
    // from any page.
    void formInSteps_data()
    {
        QTest::addColumn<bool>("lostOnTheFirstPage");
        QTest::newRow("each page saved") << false;
        QTest::newRow("first page may have been saved") << true;
    }
    void formInSteps()
    {
        QFETCH(bool, lostOnTheFirstPage);
        QPointer<StepsDialog> steps = new StepsDialog(gate);
        closed = startTask(f.host->showDialog(steps));
        QTRY_VERIFY(steps->isVisible());
        QCOMPARE(steps->currentPage(), 0);
        QCOMPARE(steps->saveButton()->text(), QStringLiteral("Verify"));
        steps->save();
        QCOMPARE(steps->errorLabel()->text(), QStringLiteral("Please enter a valid 4-digit OTP"));
        steps->code->setText(QStringLiteral("1234"));
        steps->answer = QStringLiteral("Invalid OTP");
        steps->save();
        gate->release();
        QTRY_COMPARE(steps->errorLabel()->text(), QStringLiteral("Invalid OTP"));
        QCOMPARE(steps->currentPage(), 0);

        steps->answer = std::nullopt;
        if (lostOnTheFirstPage)
            steps->failure = FailureKind::Timeout;
        steps->save();
        QCOMPARE(steps->sent.size(), 2);
        gate->release();
        if (lostOnTheFirstPage) {
            QTRY_VERIFY(closed->finished);
            QCOMPARE(closed->value->value().toBool(), true);
            // The words outlive the form: they are said over the page it closed onto.
            QTRY_VERIFY(f.host->currentSnackBar());
            QVERIFY(snackText(f.host).contains(QStringLiteral("may have been saved")));
            // The form is gone once its deferred deletion ran; the words stay.
            QTRY_VERIFY(!steps);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(f.host->currentSnackBar() && f.host->currentSnackBar()->isVisible());
            return;
        }
        QTRY_COMPARE(steps->currentPage(), 1);
        QCOMPARE(steps->saveButton()->text(), QStringLiteral("Add Member"));
        QVERIFY(steps->errorLabel()->text().isEmpty());
        QVERIFY(!closed->finished);
        steps->name->setText(QStringLiteral("Asha"));
        steps->save();
        QCOMPARE(steps->sent, (QStringList{QStringLiteral("1234"), QStringLiteral("1234"), QStringLiteral("Asha")}));
        gate->release();
        QTRY_VERIFY(closed->finished);
        QCOMPARE(closed->value->value().toBool(), true);
    }

    // The end page replaces the closing: it tells the end, its own button closes, and a form that
    // may have written closes as written however it is closed. A save answered in words ends there
    // as refused, even in a form that keeps what was not saved on its page.
    void endsOnItsOwnPage_data()
    {
        QTest::addColumn<std::optional<FailureKind>>("failure");
        QTest::addColumn<QString>("refusal");   // the save's own words
        QTest::addColumn<bool>("keepsUnsaved");
        QTest::addColumn<bool>("closeByEscape");
        QTest::addColumn<QString>("told");
        QTest::addColumn<bool>("written");
        QTest::newRow("saved, Close") << std::optional<FailureKind>() << QString() << false << false
                                      << QStringLiteral("Done") << true;
        // Answered in words: nothing was written, and the answer is the end shown.
        QTest::newRow("refused in words, Close") << std::optional<FailureKind>() << QStringLiteral("Year is closed")
                                                 << false << false << QStringLiteral("Failed: Year is closed") << false;
        QTest::newRow("refused in words, kept unsaved, Escape")
            << std::optional<FailureKind>() << QStringLiteral("Year is closed") << true << true
            << QStringLiteral("Failed: Year is closed") << false;
        QTest::newRow("lost, Escape") << std::optional<FailureKind>(FailureKind::Timeout) << QString() << false << true
                                      << QStringLiteral("Unknown: ") << true;
        QTest::newRow("not sent, Close") << std::optional<FailureKind>(FailureKind::Network) << QString() << false
                                         << false << QStringLiteral("Failed: ") << false;
    }
    void endsOnItsOwnPage()
    {
        QFETCH(std::optional<FailureKind>, failure);
        QFETCH(QString, refusal);
        QFETCH(bool, keepsUnsaved);
        QFETCH(bool, closeByEscape);
        QFETCH(QString, told);
        QFETCH(bool, written);
        QPointer<EndingDialog> ending = new EndingDialog(gate, keepsUnsaved);
        closed = startTask(f.host->showDialog(ending));
        QTRY_VERIFY(ending->isVisible());
        ending->failure = failure;
        if (!refusal.isEmpty())
            ending->answer = refusal;
        ending->name->setText(QStringLiteral("FY 2025-26"));
        ending->save();
        QVERIFY(ending->waiting->isVisible());
        QVERIFY(!ending->saveButton()->isVisible());
        QVERIFY(!f.host->closeTop());   // held while it runs
        gate->release();
        QTRY_VERIFY(ending->close->isVisible());
        QVERIFY(ending->told->text().startsWith(told));
        QVERIFY(!ending->saveButton()->isVisible());
        QVERIFY(!closed->finished);
        if (closeByEscape)
            QTest::keyClick(ending->close, Qt::Key_Escape);
        else
            QTest::mouseClick(ending->close, Qt::LeftButton);
        QTRY_VERIFY(closed->finished);
        QCOMPARE(closed->value->has_value() && closed->value->value().toBool(), written);
    }

    // A form that keeps what was not saved on its page: a refusal, or a request that never left,
    // shows inside and offers the save again; the save that goes through ends on the end page.
    void unsavedStaysOnItsPage_data()
    {
        QTest::addColumn<std::optional<FailureKind>>("failure");
        QTest::addColumn<QString>("shown");
        QTest::newRow("not sent") << std::optional<FailureKind>(FailureKind::Network)
                                  << "Could not reach the server: the name was not saved. Check the connection and "
                                     "try again.";
        QTest::newRow("refused") << std::optional<FailureKind>(FailureKind::Refusal)
                                 << "Failed to save name: No answer within 30 seconds";
    }
    void unsavedStaysOnItsPage()
    {
        QFETCH(std::optional<FailureKind>, failure);
        QFETCH(QString, shown);
        QPointer<EndingDialog> ending = new EndingDialog(gate, true);
        closed = startTask(f.host->showDialog(ending));
        QTRY_VERIFY(ending->isVisible());
        ending->failure = failure;
        ending->name->setText(QStringLiteral("FY 2025-26"));
        ending->save();
        QVERIFY(ending->waiting->isVisible());
        gate->release();
        QTRY_VERIFY(!ending->isSaving());
        QVERIFY(ending->name->isVisible());
        QVERIFY(!ending->close->isVisible());
        QCOMPARE(ending->errorLabel()->text(), shown);
        QCOMPARE(ending->name->text(), QStringLiteral("FY 2025-26"));
        QVERIFY(ending->saveButton()->isVisible() && ending->saveButton()->isEnabled());
        QVERIFY(!closed->finished);

        ending->failure.reset();
        ending->save();
        QCOMPARE(ending->sent.size(), 2);
        gate->release();
        QTRY_VERIFY(ending->close->isVisible());
        QCOMPARE(ending->told->text(), QStringLiteral("Done"));
        QTest::mouseClick(ending->close, Qt::LeftButton);
        QTRY_VERIFY(closed->finished);
        QCOMPARE(closed->value->value().toBool(), true);
    }

    // Saved, a form that hands back what it saved closes with it; one that may have been saved
    // closes with true, as every form does.
    void handsBackWhatItSaved_data()
    {
        QTest::addColumn<std::optional<FailureKind>>("failure");
        QTest::addColumn<QVariant>("result");
        QTest::newRow("saved") << std::optional<FailureKind>() << QVariant(QStringLiteral("Asha"));
        QTest::newRow("may have been saved") << std::optional<FailureKind>(FailureKind::Timeout) << QVariant(true);
    }
    void handsBackWhatItSaved()
    {
        QFETCH(std::optional<FailureKind>, failure);
        QFETCH(QVariant, result);
        QPointer<HandingDialog> handing = new HandingDialog(gate);
        closed = startTask(f.host->showDialog(handing));
        QTRY_VERIFY(handing->isVisible());
        handing->failure = failure;
        handing->name->setText(QStringLiteral("Asha"));
        handing->save();
        gate->release();
        QTRY_VERIFY(closed->finished);
        QVERIFY(closed->value && closed->value->has_value());
        QCOMPARE(closed->value->value(), result);
    }

    void cancelClosesWithoutResult()
    {
        open();
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("nameCancelButton")), Qt::LeftButton);
        QTRY_VERIFY(closed->finished);
        QVERIFY(closed->value && !closed->value->has_value());
    }
};

DORMEK_TEST_MAIN(TestFormDialog)
} // namespace test_form_dialog

#include "test_form_dialog.moc"
