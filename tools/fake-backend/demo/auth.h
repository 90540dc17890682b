#pragma once
class FakeBackend;

// Sign-in: a code for any ten-digit number, the demo code signs in, the refresh token renews.
void installDemoAuth(FakeBackend &backend);
