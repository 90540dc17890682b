#pragma once
#include "core/latest_only.h"
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QProgressBar;

// A text shown in the display language. While a translation runs it shows a
// small loading bar instead. Font and colour come from the widget's own font
// and palette (set them on this widget; the label inherits them).
class TranslatedText : public QWidget
{
    Q_OBJECT
public:
    explicit TranslatedText(const QString &text, QWidget *parent = nullptr);

    static constexpr QSize kLoadingBarSize{100, 16};

    QString text() const { return m_text; }
    // A different text is translated again; the same text changes nothing.
    void setText(const QString &text);
    // What is shown once no translation runs.
    QString translatedText() const { return m_translatedText; }
    bool isTranslating() const { return m_isTranslating; }

    void setAlignment(Qt::Alignment alignment);
    // At most this many lines (0: no limit); the overflow treatment cuts or elides the last one.
    void setMaxLines(int maxLines);
    void setOverflow(Qt::TextElideMode mode);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<> translateText();
    void rebuild();
    QString fittedText() const;

    QString m_text;
    QString m_translatedText;
    bool m_isTranslating = false;
    LatestOnly m_translations;
    int m_maxLines = 0;
    Qt::TextElideMode m_overflow = Qt::ElideNone;
    QLabel *m_label = nullptr;
    QProgressBar *m_loadingBar = nullptr;
};

// Places a screen's content in the translation scope: the exclude patterns and
// an (always empty) map of translations. Under "en" it is a plain frame around
// the content.
class UniversalTranslationWrapper : public QWidget
{
    Q_OBJECT
public:
    UniversalTranslationWrapper(QWidget *child, QStringList excludePatterns, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    const QStringList &excludePatterns() const { return m_excludePatterns; }
    const QHash<QString, QString> &translations() const { return m_translations; }
    // Whether the scope is in place (the display language was not "en" when built).
    bool providesScope() const { return m_providesScope; }

private:
    QPointer<QWidget> m_child;
    QStringList m_excludePatterns;
    QHash<QString, QString> m_translations;
    bool m_providesScope = false;
};
