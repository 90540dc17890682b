#pragma once
#include "core/write_pass.h"

// Tests send writes as the road does: with a pass of their own.
struct WritePassForTests
{
    static const WritePass &pass()
    {
        static const WritePass kept;
        return kept;
    }
};

inline const WritePass &testPass() { return WritePassForTests::pass(); }
