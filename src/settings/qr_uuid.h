#pragma once
#include <QString>
#include <optional>

// The UUID a pre-printed QR sticker carries, read from what its code or the owner gives: a text that
// is one UUID and nothing else comes back as written; otherwise the first UUID in the query values
// of a link (in the order of their keys), then in its path segments, then anywhere in the text, in
// lower case. None when the text holds no UUID (the hyphens are part of it).
std::optional<QString> extractUuid(const QString &text);
