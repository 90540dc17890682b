#pragma once
#include "support/fake_backend.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// One part of a multipart/form-data body: a text field, or a file when it carries a file name.
struct FormPart
{
    QString name;
    std::optional<QString> fileName;
    QByteArray contentType;
    QByteArray data;

    bool isFile() const { return fileName.has_value(); }
};

namespace MultipartForm {

// A quoted parameter of a Content-Disposition line, as the client wrote it; none when absent.
inline std::optional<QString> dispositionParameter(const QByteArray &disposition, const QByteArray &key)
{
    const QByteArray marker = "; " + key + "=\"";
    const qsizetype start = disposition.indexOf(marker);
    if (start < 0)
        return std::nullopt;
    const qsizetype valueStart = start + marker.size();
    const qsizetype end = disposition.indexOf('"', valueStart);
    if (end < 0)
        return std::nullopt;
    return QString::fromUtf8(disposition.mid(valueStart, end - valueStart));
}

// The parts of a request's multipart/form-data body, in the order sent; none when the request
// is not such a form.
inline QList<FormPart> parts(const RecordedRequest &request)
{
    const QByteArray type = request.header("content-type");
    const qsizetype at = type.indexOf("boundary=");
    if (!type.startsWith("multipart/form-data") || at < 0)
        return {};
    QByteArray boundary = type.mid(at + 9).trimmed();
    if (boundary.startsWith('"') && boundary.endsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray delimiter = "--" + boundary;
    QList<FormPart> out;
    qsizetype pos = request.body.indexOf(delimiter);
    while (pos >= 0) {
        pos += delimiter.size();
        if (request.body.mid(pos, 2) == "--")
            break;   // the closing delimiter
        pos += 2;    // CRLF after the delimiter
        const qsizetype headEnd = request.body.indexOf("\r\n\r\n", pos);
        const qsizetype next = request.body.indexOf("\r\n" + delimiter, pos);
        if (headEnd < 0 || next < 0)
            break;
        FormPart part;
        for (const QByteArray &line : request.body.mid(pos, headEnd - pos).split('\n')) {
            const QByteArray trimmed = line.trimmed();
            const qsizetype colon = trimmed.indexOf(':');
            const QByteArray key = trimmed.left(colon).toLower();
            const QByteArray value = trimmed.mid(colon + 1).trimmed();
            if (key == "content-disposition") {
                part.name = dispositionParameter(value, "name").value_or(QString());
                part.fileName = dispositionParameter(value, "filename");
            } else if (key == "content-type") {
                part.contentType = value;
            }
        }
        part.data = request.body.mid(headEnd + 4, next - headEnd - 4);
        out.append(part);
        pos = next + 2;
    }
    return out;
}

// The text fields, in order.
inline QList<QPair<QString, QString>> fields(const RecordedRequest &request)
{
    QList<QPair<QString, QString>> out;
    for (const FormPart &part : parts(request))
        if (!part.isFile())
            out.append({part.name, QString::fromUtf8(part.data)});
    return out;
}

// The file parts, in order.
inline QList<FormPart> files(const RecordedRequest &request)
{
    QList<FormPart> out;
    for (const FormPart &part : parts(request))
        if (part.isFile())
            out.append(part);
    return out;
}

} // namespace MultipartForm
