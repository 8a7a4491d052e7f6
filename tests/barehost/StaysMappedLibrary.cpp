// A library that stays in its process after dlclose, as a module with one STB_GNU_UNIQUE symbol does: the unload
// checks must answer "still mapped" for it. Built with GCC's default unique binding and visibility (the static of
// the inline function below gets that binding), with the entry points the C host calls.

inline int& entries()
{
    static int count = 0;
    return count;
}

extern "C" __attribute__ ((visibility ("default"))) bool ModuleEntry (void*)
{
    return ++entries() > 0;
}

extern "C" __attribute__ ((visibility ("default"))) bool ModuleExit()
{
    return true;
}
