#pragma once
#include <functional>
#include "catalogue/product_template_form.h"
#include "ui/kit/tone.h"
#include "ui/theme/app_theme.h"
#include <QColor>
#include <QPushButton>
#include <QString>
#include <QStringView>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QVBoxLayout;
class Spinner;

// Pieces the two AI template sheets share: header, the template's fields, the info box and their
// action buttons.
namespace AiSheetParts {
struct Header
{
    QWidget *widget = nullptr;
    QLabel *title = nullptr;
    QLabel *subtitle = nullptr;
    QToolButton *close = nullptr;
};
// A sparkle badge, the title over its line, and a close button at the right.
Header header(const QString &title, const QString &subtitle, QWidget *parent);

// Two widgets side by side, sharing the width.
QWidget *pair(QWidget *left, QWidget *right, QWidget *parent);

struct InfoBox
{
    QFrame *frame = nullptr;
    QLabel *model = nullptr;
    QLabel *variations = nullptr;
    QLabel *combinations = nullptr;
};
// "AI Generation Info" with three lines; `variationsBesideModel` puts the variations at the right of
// the model's line.
InfoBox infoBox(bool variationsBesideModel, QWidget *parent);
// The seven fields of a generated template, as both sheets show them.
struct TemplateEditors
{
    // The six line fields in pairs (name and brand, HSN code and parent category, child category and
    // slug) added to `column`; the HSN code is read-only, never sent, as the AI found it. The
    // description is the sheet's own.
    static TemplateEditors lines(QVBoxLayout *column, QWidget *parent);

    QLineEdit *name = nullptr;
    QLineEdit *brand = nullptr;
    QLineEdit *hsn = nullptr;
    QLineEdit *parent = nullptr;
    QLineEdit *child = nullptr;
    QLineEdit *slug = nullptr;
    QPlainTextEdit *description = nullptr;

    void fill(const TemplateFields &fields) const;
    TemplateFields fields() const;
};
} // namespace AiSheetParts

// A full-width button of an icon and a text; while busy a small spinner stands in for the icon.
class AiActionButton : public QPushButton
{
    Q_OBJECT
public:
    AiActionButton(const QString &objectName, QStringView icon, const QString &text, QWidget *parent);

    // Filled with `fill` and written in `ink`; outlined, the surface with a plain outline (`fill` unused).
    void setColors(Kit::Tone fill, Kit::Tone ink, bool outlined = false);
    void setInk(Kit::Tone ink);
    void setContent(QStringView icon, const QString &text, bool busy);
    QString labelText() const;
    bool isBusy() const;

private:
    void applyStyle();

    QLabel *m_icon = nullptr;
    Spinner *m_spinner = nullptr;
    QLabel *m_text = nullptr;
    QStringView m_iconPath;
    Kit::Tone m_fill;
    Kit::Tone m_ink;
    bool m_outlined = false;
};

namespace AiSheetParts {
// "Generate Product Template": hands what the description holds to `generate`.
AiActionButton *generateButton(QStringView icon, Kit::Tone fill, Kit::Tone ink, QPlainTextEdit *description,
                               std::function<void(const QString &)> generate, QWidget *parent);
} // namespace AiSheetParts
