/* A host written in C, which has no C++ library loaded before the plug-in's module brings one: it loads the module,
   enters and leaves it as a host's scan does, unloads it and says whether it left the process.
   Exit status: 0 gone, 1 still mapped, 2 not loadable, 3 not seen mapped after loading (the check cannot answer). */
#include <dlfcn.h>
#include <limits.h>
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The maps name each mapped file by the path the kernel resolved, with no symbolic link in it; on an overlay file
   system their device and inode are those of the layer below, not what stat() gives. So the module is looked for by
   its resolved path, whichever path opened it. */
static bool isMapped (const char* resolvedPath)
{
    FILE* maps = fopen ("/proc/self/maps", "r");
    char line[PATH_MAX + 128];
    bool found = false;
    while (maps != NULL && fgets (line, sizeof line, maps) != NULL)
    {
        line[strcspn (line, "\n")] = '\0';
        const char* path = strchr (line, '/'); /* the fields before the path hold no slash */
        if (path != NULL && strcmp (path, resolvedPath) == 0)
            found = true;
    }
    if (maps != NULL)
        fclose (maps);
    return found;
}

int main (int argc, char** argv)
{
    char resolved[PATH_MAX];
    if (argc != 2)
    {
        fprintf (stderr, "usage: %s MODULE\n", argv[0]);
        return 2;
    }
    if (realpath (argv[1], resolved) == NULL)
    {
        perror (argv[1]);
        return 2;
    }
    void* module = dlopen (argv[1], RTLD_NOW | RTLD_LOCAL);
    if (module == NULL)
    {
        fprintf (stderr, "%s\n", dlerror());
        return 2;
    }
    if (!isMapped (resolved))
    {
        printf ("not mapped after dlopen as %s\n", resolved);
        return 3;
    }
    bool (*moduleEntry) (void*) = (bool (*) (void*))dlsym (module, "ModuleEntry");
    bool (*moduleExit) (void) = (bool (*) (void))dlsym (module, "ModuleExit");
    if (moduleEntry == NULL || moduleExit == NULL || !moduleEntry (module) || !moduleExit())
    {
        fprintf (stderr, "no working ModuleEntry and ModuleExit\n");
        return 2;
    }
    dlclose (module);
    if (isMapped (resolved))
    {
        printf ("still mapped after dlclose: %s\n", resolved);
        return 1;
    }
    printf ("gone after dlclose: %s\n", resolved);
    return 0;
}
