#pragma once

// Puts every static service back as a fresh process has it: empty in-memory stores, no
// test stand-ins, default time bounds, an empty screen registry. A test calls it where it
// must not inherit what an earlier test changed, then installs what it needs.
void resetAllForTests();
