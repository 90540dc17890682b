/*
 * Shows one bill of materials, read-only, in a modal dialog that a tap outside does not close. The
 * constructor builds the fixed frame, connects to the form's changed signal and then starts the
 * load. Each change leads to show(), which leaves the screen alone until a BOM is there and no
 * load is running, and then builds a whole new page from the form's JSON. The wording of chips,
 * labels and pills comes from static helpers of BomDetailsForm, so the dialog decides just what is
 * drawn and where.
 */
#include "catalogue/manufacturing_dialogs.h"
#include "catalogue/manufacturing_dialog_parts.h"
#include "catalogue/ai_sheet_parts.h"
#include "catalogue/manufacturing_forms.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "ui/kit/badge_look.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/fitting_scroll_area.h"
#include "ui/theme/icons.h"
#include "ui/overlays/overlay_host.h"
#include "ui/kit/state_panel.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/kit/write_button.h"
#include "ui/theme/tones.h"
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
using ManufacturingDialogParts::kDetailsWidth;
using ManufacturingDialogParts::titleRow;
using ManufacturingDialogParts::badge;
using ManufacturingDialogParts::wrapped;
using ManufacturingDialogParts::NameLabel;
using ManufacturingDialogParts::largeName;

// ---- details ----

class BomDetailsDialog : public QWidget
{
public:
    // The form is a child of the dialog, so it goes with the dialog and m_form needs no delete. It
    // is made in the initialiser list because the body already needs its load state for the panel.
    BomDetailsDialog(const QString &bomId) : m_form(new BomDetailsForm(bomId, this))
    {
        setObjectName(QStringLiteral("bomDetailsDialog"));
        setMaximumWidth(kDetailsWidth);
        auto *column = new QVBoxLayout(this);
        titleRow(column, QStringLiteral("BOM Details"), this);
        // The body scrolls: a long BOM gives way to the window's height.
        // Loading and a failure with Retry come from the form's one load state.
        auto *panel = new StatePanel(this, QStringLiteral("bomDetails"));
        m_scroll = new FittingScrollArea(panel);
        m_scroll->setObjectName(QStringLiteral("bomDetailsScroll"));
        panel->setContent(m_scroll);
        panel->follow(m_form->loadState());
        column->addWidget(panel, 1);
        column->addWidget(dividerLine(this));
        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        auto *close = new QPushButton(QStringLiteral("CLOSE"), this);
        close->setObjectName(QStringLiteral("bomDetailsCloseButton"));
        connect(close, &QPushButton::clicked, this, [this] { OverlayHost::close(this); });
        buttons->addWidget(close);
        column->addLayout(buttons);
        // Connected before the load starts: a QCoro task runs at once up to its first suspension,
        // and a change emitted in that stretch would otherwise be missed.
        connect(m_form, &BomDetailsForm::changed, this, [this] { show(); });
        spawn(m_form->load());
    }

    // As wide as allowed: the rows read on one line and the scroll bar takes nothing from them.
    QSize sizeHint() const override { return {kDetailsWidth, QWidget::sizeHint().height()}; }

private:
    // A fresh page in the scroll area; the one before goes with everything on it.
    QVBoxLayout *newBody()
    {
        auto *page = new QWidget(m_scroll);
        page->setObjectName(QStringLiteral("bomDetailsBody"));
        auto *body = new QVBoxLayout(page);
        body->setContentsMargins(0, 4, 4, 4);
        m_scroll->setWidget(page);
        return body;
    }

    // Rebuilds the body from the form's BOM; it does not make the dialog visible. The name hides
    // QWidget::show() inside this class, so an unqualified show(), as in the changed handler,
    // lands here.
    void show()
    {
        // A BOM shown stays while a Retry loads again; only a new answer replaces it.
        if (!m_form->bom() || m_form->isLoading())
            return;
        QVBoxLayout *body = newBody();
        QWidget *page = m_scroll->widget();
        // A reference into the form, not a copy. It holds for this method because nothing below
        // waits or loads again.
        const Json &bom = *m_form->bom();
        using D = BomDetailsForm;
        body->addWidget(roleLabel(QStringLiteral("FINISHED ITEM"), TextRole::Muted, page));
        // A missing key and a JSON null both give the dash. contains() goes first because
        // operator[] on a const object needs an existing key.
        auto *item = largeName(bom.contains("finished_item") && !bom["finished_item"].is_null()
                                   ? jsonText(bom["finished_item"])
                                   : QStringLiteral("—"),
                               page, "bomFinishedItem");
        body->addWidget(item);
        auto *chips = new QHBoxLayout;
        for (const QString &text : {D::versionChip(bom), D::outputChip(bom)}) {
            auto *chip = new QLabel(text, page);
            Kit::asBadge(chip, Kit::Role::neutral);
            chips->addWidget(chip);
        }
        // The flag that picks the badge's look comes from comparing the shown text, so a new
        // wording for "Active" in statusText() has to be changed here too.
        chips->addWidget(badge(D::statusText(bom), D::statusText(bom) == QStringLiteral("Active"), page));
        chips->addStretch();
        body->addLayout(chips);
        body->addWidget(roleLabel(D::componentsLabel(bom), TextRole::Muted, page));
        const QList<Json> components = D::components(bom);
        if (components.isEmpty())
            body->addWidget(wrapped(QStringLiteral("No components defined for this BOM."), TextRole::Muted, page,
                                    "bomNoComponents"));
        // The name side takes the spare width of the row and the quantity pill keeps its natural
        // one. An empty list skips the loop and leaves just the note above.
        for (const Json &component : components) {
            auto *row = new QHBoxLayout;
            auto *names = new QVBoxLayout;
            auto *nameRow = new QHBoxLayout;
            auto *name = new NameLabel(D::componentName(component), page);
            name->setObjectName(QStringLiteral("bomComponentName"));
            setTextRole(name, TextRole::FieldLabel);
            name->setWordWrap(true);
            // The bold font starts from the label's current font, so the text role is set first;
            // set afterwards it could undo the weight.
            QFont bold = name->font();
            bold.setBold(true);
            name->setFont(bold);
            nameRow->addWidget(name);
            if (D::isOptional(component)) {
                auto *optional = new QLabel(QStringLiteral("Optional"), page);
                optional->setObjectName(QStringLiteral("bomOptionalChip"));
                Kit::asBadge(optional, Kit::Role::neutral, Kit::BadgeGround::outlined);
                nameRow->addWidget(optional, 0, Qt::AlignTop);
            }
            nameRow->addStretch(1);
            names->addLayout(nameRow);
            const QString scrap = D::scrapLine(component);
            // An empty scrap text means no line at all, so the row does not gain the height of an
            // empty label.
            if (!scrap.isEmpty())
                names->addWidget(wrapped(scrap, TextRole::Error, page, "bomScrapLine"));
            row->addLayout(names, 1);
            auto *pill = new QLabel(D::quantityPill(component), page);
            pill->setObjectName(QStringLiteral("bomQuantityPill"));
            Kit::asBadge(pill, Kit::Role::neutral, Kit::BadgeGround::fill);
            row->addWidget(pill, 0, Qt::AlignTop);
            body->addLayout(row);
        }
        body->addStretch();
    }

    BomDetailsForm *m_form;
    FittingScrollArea *m_scroll = nullptr;
};

} // namespace

// The task finishes once the dialog has closed and yields nothing, since the dialog changes no
// data its opener would have to reload.
QCoro::Task<> openBomDetails(QWidget *over, QString bomId)
{
    // Named before the await (GCC 12 frees a braced temporary in it twice).
    const DialogOptions modal{.barrierDismissible = false};
    co_await OverlayHost::of(over)->showDialog(new BomDetailsDialog(bomId), modal);
}
