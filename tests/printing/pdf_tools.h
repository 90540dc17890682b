/*
 * Turns PDF bytes into things a test can compare: extracted text, a rendered page image and page
 * sizes. Text and images come from the pdftotext and pdftoppm programs, so the bytes are first
 * written to a temporary directory that lives as long as the call. Page sizes need neither
 * program, because they are read straight from the bytes.
 */
#pragma once
#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

// Reading a PDF back with poppler-utils, as a person printing it would see it.
namespace PdfTools {

// Both programs must be on the search path; finding one of them is not enough.
inline bool available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

// Blocks for up to 30 seconds. The exit code and error output are not reported, so a program that
// could not start shows up as empty text.
inline QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline QString writeTemp(const QTemporaryDir &dir, const QByteArray &pdf)
{
    const QString path = dir.filePath(QStringLiteral("document.pdf"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(pdf);
    return path;
}

// The text of one page (1-based), or of every page (0), in reading order.
inline QString text(const QByteArray &pdf, int page = 0)
{
    QTemporaryDir dir;
    const QString path = writeTemp(dir, pdf);
    QStringList args;
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    // The "-" makes pdftotext write to standard output, which is what run() returns.
    args << path << QStringLiteral("-");
    return run(QStringLiteral("pdftotext"), args);
}

inline QString fileText(const QString &path)
{
    return run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
}

// One page rendered at `dpi`.
inline QImage page(const QByteArray &pdf, int page, int dpi = 200)
{
    QTemporaryDir dir;
    const QString path = writeTemp(dir, pdf);
    const QString prefix = dir.filePath(QStringLiteral("page"));
    // With -singlefile pdftoppm adds no page number to the name, so the result is exactly prefix +
    // ".png". It is loaded before `dir` goes out of scope and deletes it.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page),
                                     QStringLiteral("-l"), QString::number(page), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), path, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

// Every page's size in points, from the document's media boxes.
inline QList<QSizeF> pageSizes(const QByteArray &pdf)
{
    QList<QSizeF> sizes;
    // Matches boxes that start at 0 0 and are stored as plain text: "/MediaBox [0 0 595 842]"
    // gives 595 x 842.
    static const QRegularExpression box(QStringLiteral("/MediaBox \\[\\s*0 0 ([0-9.]+) ([0-9.]+)\\s*\\]"));
    auto it = box.globalMatch(QString::fromLatin1(pdf));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        sizes.append(QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()));
    }
    return sizes;
}

} // namespace PdfTools
