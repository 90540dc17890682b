#pragma once

class QApplication;

// Rules every widget of the application follows, set once where each widget is first polished:
// - Text the back-end sends (names, messages, refusals) is shown as the characters it holds: a
//   label (or tool tip) left to guess its format is made plain, so "<h1>" in a refusal is never a
//   heading and an <img> in it never reads a picture or file from the disk. Labels that carry our
//   own markup say Qt::RichText and escape what they put in it.
// - A drop-down takes the wheel only while it has the focus: over a scrolling page the wheel
//   scrolls the page instead of changing a filter the pointer happened to pass.
void installWidgetRules(QApplication &app);
