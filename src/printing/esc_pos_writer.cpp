/*
 * Turns text, raw bytes and QR codes into printer commands by appending them to one growing
 * buffer; nothing is sent from here. Calls take effect on paper in the order they were made, so
 * initialise() belongs first: its reset and code page choice are what make the encoded text
 * readable. Text lines and QR codes set their own alignment, whereas raw bytes go in untouched and
 * may change the printer's state for what follows.
 */
#include "printing/esc_pos_writer.h"
#include <algorithm>
#include <array>

namespace {
// Code page 437, bytes 0x80 to 0xFF.
constexpr std::array<char16_t, 128> kCp437High{
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Gives exactly one byte for each unit, which the in-place writing of encodeInto() relies on.
char encodeUnit(char16_t c)
{
    if (c >= 0x20 && c < 0x7f)
        return char(c);
    if (c < 0x20 || c == 0x7f)
        return ' ';
    switch (c) {
    case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2212: return '-';
    case 0x2018: case 0x2019: return '\'';
    case 0x201C: case 0x201D: return '"';
    default: break;
    }
    // The position in the table is the offset from 0x80: 0x00E9 stands at index 2 and becomes
    // 0x82.
    const auto it = std::find(kCp437High.begin(), kCp437High.end(), c);
    return it == kCp437High.end() ? '?' : char(0x80 + (it - kCp437High.begin()));
}

// Writes text.size() bytes at out.
void encodeInto(const QString &text, char *out)
{
    for (const QChar c : text)
        *out++ = encodeUnit(c.unicode());
}

void appendQrFunction(QByteArray &out, const QByteArray &parameters)
{
    // The length covers the parameters alone and goes low byte first: 303 bytes are 0x012F,
    // written as 2F 01. Two bytes hold at most 65535, a limit the caller has to keep.
    const int length = int(parameters.size());
    out.append("\x1d\x28\x6b", 3);
    out.append(char(length & 0xff));
    out.append(char((length >> 8) & 0xff));
    out.append(parameters);
}
} // namespace

void EscPosWriter::initialise()
{
    // A bill of a hundred lines is about 8 KB.
    if (m_bytes.isEmpty())
        m_bytes.reserve(8192);
    // The explicit count is needed because the last byte is zero, which would otherwise end the
    // string early. Earlier content is kept, not cleared.
    m_bytes.append("\x1b\x40\x1b\x74\x00", 5);
}

void EscPosWriter::printText(const QString &message, int sizeStep, int align)
{
    m_bytes.append("\x1b\x61", 2);
    m_bytes.append(char(align == Center ? 1 : 0));
    m_bytes.append("\x1d\x21", 2);
    m_bytes.append(sizeByte(sizeStep));
    // The buffer grows first and the text is encoded straight into the new space. data() must be
    // read after resize(), which may move the buffer.
    const qsizetype at = m_bytes.size();
    m_bytes.resize(at + message.size());
    encodeInto(message, m_bytes.data() + at);
    m_bytes.append('\n');
}

void EscPosWriter::newLine()
{
    m_bytes.append('\n');
}

void EscPosWriter::writeBytes(const QByteArray &bytes)
{
    m_bytes.append(bytes);
}

void EscPosWriter::printQrCode(const QString &text, int width, int height, int align)
{
    // The size is checked in UTF-8 bytes, not characters. Empty or oversized data returns before
    // anything is appended, leaving the stream unchanged.
    const QByteArray data = text.toUtf8();
    // The length field is two bytes and counts three bytes of its own.
    if (data.isEmpty() || data.size() > 0xffff - 3)
        return;
    m_bytes.append("\x1b\x61", 2);
    m_bytes.append(char(align == Center ? 1 : 0));
    // Model, module size and error correction come first, then the data is stored, and the last
    // function prints the stored symbol, so the order matters.
    appendQrFunction(m_bytes, QByteArray("\x31\x41\x32\x00", 4));
    appendQrFunction(m_bytes, QByteArray("\x31\x43", 2) + char(qrModuleSize(width, height)));
    appendQrFunction(m_bytes, QByteArray("\x31\x45\x31", 3));
    appendQrFunction(m_bytes, QByteArray("\x31\x50\x30", 3) + data);
    appendQrFunction(m_bytes, QByteArray("\x31\x51\x30", 3));
}

QByteArray EscPosWriter::encodeText(const QString &text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    encodeInto(text, out.data());
    return out;
}

char EscPosWriter::sizeByte(int sizeStep)
{
    // The high half of the byte widens and the low half heightens, so 0x01 is double height alone
    // and 0x11 doubles both.
    if (sizeStep <= 0)
        return 0x00;
    if (sizeStep == 1)
        return 0x01;
    if (sizeStep == 2)
        return 0x11;
    return 0x22;
}

// The smaller side decides: 200 x 300 gives 200 / 40 = 5. A side of 30 would give 0 and is raised
// to 1, and 800 would give 20 and is lowered to 16.
int EscPosWriter::qrModuleSize(int width, int height)
{
    // About 40 modules across: a version 6 symbol, which holds a long URL at level M.
    return std::clamp(std::min(width, height) / 40, 1, 16);
}
