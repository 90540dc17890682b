#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// Reads an ESC/POS stream back for assertions. Every byte must belong to a command the renderer
// sends or to printed text; anything else is an error.
//
// tokens: one entry per printed line, "<L|C><size byte in hex>|<text>" ("C01|Dosa Corner"), and one
// per command between lines: "INIT" (ESC @ with code page 437), "BOLD ON", "BOLD OFF", "LF" (a bare
// line feed), "CUT <n>", "QR <module size> <error level> <data>".
// lines: the paper as text, the commands stripped: one entry per line feed ("" for a bare one) and
// "[QR <data>]" where a QR code is drawn.
struct EscPosDecoded
{
    QStringList tokens;
    QStringList lines;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

inline EscPosDecoded decodeEscPos(const QByteArray &bytes)
{
    EscPosDecoded out;
    const auto at = [&](qsizetype i) { return i < bytes.size() ? quint8(bytes[i]) : 0x100; };
    QString text;
    bool lineOpen = false;   // alignment or size set since the last line feed
    char align = 'L';
    quint8 size = 0;
    int qrModule = -1;
    QString qrLevel;
    QByteArray qrData;
    qsizetype i = 0;
    const auto fail = [&](const QString &why) {
        out.error = QStringLiteral("%1 at byte %2").arg(why).arg(i);
    };
    while (i < bytes.size() && out.ok()) {
        const int b = at(i);
        if (b == 0x1b && at(i + 1) == 0x40) {
            if (at(i + 2) != 0x1b || at(i + 3) != 0x74 || at(i + 4) != 0x00)
                fail(QStringLiteral("ESC @ without code page 437"));
            out.tokens << QStringLiteral("INIT");
            i += 5;
        } else if (b == 0x1b && at(i + 1) == 0x61 && at(i + 2) <= 1) {
            align = at(i + 2) == 1 ? 'C' : 'L';
            lineOpen = true;
            i += 3;
        } else if (b == 0x1d && at(i + 1) == 0x21 && at(i + 2) <= 0xff) {
            size = quint8(at(i + 2));
            lineOpen = true;
            i += 3;
        } else if (b == 0x1b && at(i + 1) == 0x45 && at(i + 2) <= 1) {
            out.tokens << (at(i + 2) ? QStringLiteral("BOLD ON") : QStringLiteral("BOLD OFF"));
            i += 3;
        } else if (b == 0x1d && at(i + 1) == 0x56 && at(i + 2) == 0x42 && at(i + 3) <= 0xff) {
            out.tokens << QStringLiteral("CUT %1").arg(at(i + 3));
            i += 4;
        } else if (b == 0x1d && at(i + 1) == 0x28 && at(i + 2) == 0x6b && at(i + 4) <= 0xff) {
            const int length = at(i + 3) | (at(i + 4) << 8);
            const QByteArray p = bytes.mid(i + 5, length);
            if (p.size() != length || length < 3 || p[0] != 0x31) {
                fail(QStringLiteral("bad QR function"));
                break;
            }
            const char fn = p[1];
            if (fn == 0x41 && p == QByteArray("\x31\x41\x32\x00", 4)) {
                qrModule = -1;
                qrLevel.clear();
                qrData.clear();
            } else if (fn == 0x43 && length == 3) {
                qrModule = p[2];
            } else if (fn == 0x45 && length == 3 && p[2] >= 0x30 && p[2] <= 0x33) {
                qrLevel = QString(QLatin1Char("LMQH"[p[2] - 0x30]));
            } else if (fn == 0x50 && p[2] == 0x30) {
                qrData = p.mid(3);
            } else if (fn == 0x51 && length == 3 && p[2] == 0x30) {
                const QString data = QString::fromUtf8(qrData);
                out.tokens << QStringLiteral("QR %1 %2 %3").arg(qrModule).arg(qrLevel, data);
                out.lines << QStringLiteral("[QR %1]").arg(data);
                lineOpen = false;   // the alignment went to the code
            } else {
                fail(QStringLiteral("unknown QR function"));
            }
            i += 5 + length;
        } else if (b == '\n') {
            if (lineOpen || !text.isEmpty()) {
                out.tokens << QStringLiteral("%1%2|%3").arg(QLatin1Char(align)).arg(size, 2, 16, QLatin1Char('0')).arg(text);
                out.lines << text;
            } else {
                out.tokens << QStringLiteral("LF");
                out.lines << QString();
            }
            text.clear();
            lineOpen = false;
            ++i;
        } else if (b >= 0x20) {
            text += QChar::fromLatin1(char(b));
            ++i;
        } else {
            fail(QStringLiteral("unexpected byte 0x%1").arg(b, 2, 16, QLatin1Char('0')));
        }
    }
    if (out.ok() && (lineOpen || !text.isEmpty()))
        out.error = QStringLiteral("text without a closing line feed");
    return out;
}
