/* A host written in C, which has no C++ library loaded before the plug-in's module brings one: it loads the module,
   enters and leaves it as a host's scan does, unloads it and says whether it left the process.
   Exit status: 0 gone, 1 still mapped, 2 not loadable. */
#include <dlfcn.h>
#include <stdbool.h>
#include <stdio.h>
#include <string.h>

static bool isMapped (const char* path)
{
    FILE* maps = fopen ("/proc/self/maps", "r");
    char line[4096];
    bool found = false;
    const size_t length = strlen (path);
    while (maps != NULL && fgets (line, sizeof line, maps) != NULL)
    {
        line[strcspn (line, "\n")] = '\0';
        const size_t lineLength = strlen (line);
        if (lineLength >= length && strcmp (line + lineLength - length, path) == 0)
            found = true;
    }
    if (maps != NULL)
        fclose (maps);
    return found;
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf (stderr, "usage: %s MODULE\n", argv[0]);
        return 2;
    }
    void* module = dlopen (argv[1], RTLD_NOW | RTLD_LOCAL);
    if (module == NULL)
    {
        fprintf (stderr, "%s\n", dlerror());
        return 2;
    }
    bool (*moduleEntry) (void*) = (bool (*) (void*))dlsym (module, "ModuleEntry");
    bool (*moduleExit) (void) = (bool (*) (void))dlsym (module, "ModuleExit");
    if (moduleEntry == NULL || moduleExit == NULL || !moduleEntry (module) || !moduleExit())
    {
        fprintf (stderr, "no working ModuleEntry and ModuleExit\n");
        return 2;
    }
    dlclose (module);
    if (isMapped (argv[1]))
    {
        printf ("still mapped after dlclose\n");
        return 1;
    }
    return 0;
}
