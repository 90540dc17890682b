#pragma once

// Scroll areas read by assistive technology through an interface that answers nothing for a child
// index past its count. Qt's own answers any index, and its children come and go with the scroll
// bars: a screen reader asking for the child it counted a moment before, after a bar hid, made
// the application read freed memory and die. Call once the application exists; later factories
// take precedence over Qt's.
void installAccessibleScrollAreas();
