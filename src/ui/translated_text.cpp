/*
 * Shows a text in the display language, swapping a label for a loading bar while the translation
 * runs. The constructor and setText both start translateText, which updates the state and calls
 * rebuild, the one place that brings both child widgets in line with it. With a line limit set,
 * fittedText wraps the text itself to find where to cut, and does so again on each resize. A
 * second widget frames a screen's content and records whether the language was other than English.
 */
#include "ui/translated_text.h"
#include "core/spawn.h"
#include "core/translation_service.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/tones.h"
#include "ui/private/tones_of.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {
const QString kEnglish = QStringLiteral("en");
} // namespace

TranslatedText::TranslatedText(const QString &text, QWidget *parent)
    : QWidget(parent), m_text(text), m_translatedText(text)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("translatedTextLabel"));
    // Back-end texts pass through here: never interpret them as markup.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    layout->addWidget(m_label, 1);

    m_loadingBar = new QProgressBar(this);
    m_loadingBar->setObjectName(QStringLiteral("translatedTextLoadingBar"));
    // An empty range makes the bar a busy indicator without a percentage.
    m_loadingBar->setRange(0, 0);
    m_loadingBar->setTextVisible(false);
    m_loadingBar->setFixedSize(kLoadingBarSize);
    m_loadingBar->setStyleSheet(
        QStringLiteral("QProgressBar { background: %1; border: none; border-radius: 2px; max-height: %3px; }"
                       "QProgressBar::chunk { background: %2; }")
            .arg(AppTheme::css(AppTheme::withAlpha(Qt::gray, 51)),
                 AppTheme::css(AppTheme::withAlpha(Tones::accent().ink, 127)))
            .arg(kLoadingBarSize.height()));
    m_loadingBar->setAccessibleName(QStringLiteral("Translating"));
    m_loadingBar->hide();
    layout->addWidget(m_loadingBar, 0, Qt::AlignLeft | Qt::AlignVCenter);

    rebuild();
    // A QCoro task runs at once up to its first suspension, so an English or blank text is settled
    // before the constructor returns.
    spawn(translateText());
}

void TranslatedText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    // Until the new translation arrives, translatedText() gives the new source, not the old text's
    // translation.
    m_translatedText = text;
    spawn(translateText());
}

QCoro::Task<> TranslatedText::translateText()
{
    // Copied because setText may replace m_text while this run is suspended.
    const QString source = m_text;
    // A newer text supersedes a translation still on its way.
    const LatestOnly::Ticket request = m_translations.next();
    // The ticket is taken before this exit, so that setting an empty text also outdates a
    // translation still running for the previous one.
    if (source.trimmed().isEmpty() || TranslationService::instance().currentLanguage() == kEnglish) {
        m_translatedText = source;
        m_isTranslating = false;
        rebuild();
        co_return;
    }
    m_isTranslating = true;
    rebuild();
    QString result;
    try {
        result = co_await TranslationService::instance().translateFromEnglish(source);
    } catch (...) {
        // A failed translation falls back to the English text, and the loading bar still goes
        // away.
        result = source;
    }
    // An outdated run leaves the state alone: m_isTranslating now belongs to the newer run, which
    // clears it.
    if (!request.isCurrent())
        co_return;
    m_translatedText = result;
    m_isTranslating = false;
    rebuild();
}

void TranslatedText::setAlignment(Qt::Alignment alignment) { m_label->setAlignment(alignment); }

void TranslatedText::setMaxLines(int maxLines)
{
    m_maxLines = std::max(0, maxLines);
    rebuild();
}

void TranslatedText::setOverflow(Qt::TextElideMode mode)
{
    m_overflow = mode;
    rebuild();
}

void TranslatedText::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_maxLines > 0)
        m_label->setText(fittedText());
}

void TranslatedText::rebuild()
{
    m_loadingBar->setVisible(m_isTranslating);
    m_label->setVisible(!m_isTranslating);
    m_label->setText(fittedText());
    // Screen readers get the whole text even when the label shows a shortened one.
    m_label->setAccessibleName(m_translatedText);
}

QString TranslatedText::fittedText() const
{
    const int width = m_label->contentsRect().width();
    // Before the label has a width there is nothing to wrap against, so the full text stands until
    // a later resize or rebuild.
    if (m_maxLines <= 0 || width <= 0 || m_translatedText.isEmpty())
        return m_translatedText;

    QString text = m_translatedText;
    // QTextLayout breaks at the line separator, not at a newline. One character replaces one, so
    // positions stay the same.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, m_label->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<QPair<int, int>> lines;   // start, length
    // Lays out one line more than allowed, as proof of overflow: with a limit of 2, a third line
    // means the text must be cut, and the rest need not be measured.
    while (lines.size() <= m_maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        lines.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    if (lines.size() <= m_maxLines)
        return m_translatedText;

    QStringList shown;
    for (int i = 0; i < m_maxLines - 1; ++i)
        shown.append(text.mid(lines[i].first, lines[i].second).trimmed());
    const auto &last = lines[m_maxLines - 1];
    if (m_overflow == Qt::ElideNone) {
        shown.append(text.mid(last.first, last.second).trimmed());
    } else {
        // Eliding works on a single line, so everything from the last allowed line onward is
        // joined into one and shortened to the width.
        QString rest = text.mid(last.first);
        rest.replace(QChar::LineSeparator, QLatin1Char(' '));
        shown.append(QFontMetrics(m_label->font()).elidedText(rest, m_overflow, width));
    }
    // Explicit newlines keep the label's breaks where they were measured.
    return shown.join(QLatin1Char('\n'));
}

UniversalTranslationWrapper::UniversalTranslationWrapper(QWidget *child, QStringList excludePatterns, QWidget *parent)
    : QWidget(parent), m_child(child), m_excludePatterns(std::move(excludePatterns))
{
    // Read once: a later change of language does not alter it.
    m_providesScope = TranslationService::instance().currentLanguage() != kEnglish;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child)
        layout->addWidget(child);
}
