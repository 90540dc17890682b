#pragma once
#include <QByteArray>
#include <QString>

// Builds an ESC/POS byte stream from the printer operations the thermal engine uses:
// a text line at a size step and alignment, a line feed, raw bytes and a QR code.
class EscPosWriter
{
public:
    enum Align { Left = 0, Center = 1 };

    // ESC @ (reset), then code page PC437, which encodeText writes.
    void initialise();
    // ESC a (alignment), GS ! (character size of the step), the text, LF.
    void printText(const QString &message, int sizeStep, int align);
    void newLine();
    void writeBytes(const QByteArray &bytes);
    // Model 2 QR code of the text's UTF-8 bytes, error correction M, modules sized to fit width x height dots.
    void printQrCode(const QString &text, int width, int height, int align);

    const QByteArray &bytes() const { return m_bytes; }

    // One byte per UTF-16 unit, so that columns counted in UTF-16 units stay aligned on paper:
    // ASCII as is, characters of code page 437 as their byte there, a few typographic marks as their
    // ASCII look-alike, control characters as a blank (back-end text cannot smuggle printer
    // commands in), and everything else (the rupee sign, Devanagari, each half of an emoji) as "?".
    static QByteArray encodeText(const QString &text);
    // GS ! n for a size step: 0 normal, 1 double height, 2 double width and height, 3 and above triple.
    static char sizeByte(int sizeStep);
    // Module size (dots) for a QR code drawn within width x height dots.
    static int qrModuleSize(int width, int height);

private:
    QByteArray m_bytes;
};
