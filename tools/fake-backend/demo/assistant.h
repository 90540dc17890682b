#pragma once
class FakeBackend;

// The hosted assistant page: "/chat-window" greets the store named by "store_id" and says whether
// it was handed a sign-in, never what it was.
void installDemoAssistant(FakeBackend &backend);
