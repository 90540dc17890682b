#pragma once

class FakeBackend;

// Templates the demo store's "AI" writes from a description, and their publishing.
void installDemoProductTemplates(FakeBackend &backend);
