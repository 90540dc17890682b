#pragma once

class QApplication;

// Text the back-end sends (names, messages, refusals) is shown as the characters it holds: a label
// (or tool tip) left to guess its format is made plain before it is first shown, so "<h1>" in a
// refusal is never a heading and an <img> in it never reads a picture or file from the disk. Labels
// that carry our own markup say Qt::RichText and escape what they put in it.
void installPlainText(QApplication &app);
