#pragma once

class WriteSend;
struct WritePassForTests;

// Proof that a write goes by the write road. Only the road makes one (a form's WriteOnce, the
// counter's TapRoad, through their one WriteSend) and hands it to the send it runs, so an area function that sends a write takes
// one, and code off the road has none to give: the compiler refuses the write. It cannot be copied
// or kept past the send it was made for.
class WritePass
{
public:
    WritePass(const WritePass &) = delete;
    WritePass &operator=(const WritePass &) = delete;
    WritePass(WritePass &&) = delete;
    WritePass &operator=(WritePass &&) = delete;

private:
    WritePass() = default;
    friend class WriteSend;
    friend struct WritePassForTests;   // tests/support only
};
