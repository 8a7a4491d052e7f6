// The built VST3 module, loaded and unloaded the way a host does it with the VST3 entry points, outside JUCE's
// hosting (which keeps every module it loaded until the process ends): in this process, and by a host written in C.
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow")
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
juce::File moduleFile()
{
    const auto files = juce::File (TF_VST3_BUNDLE)
                           .getChildFile ("Contents/x86_64-linux")
                           .findChildFiles (juce::File::findFiles, false, "*.so");
    return files.size() == 1 ? files[0] : juce::File();
}

// Whether the process has the file mapped, whichever path reaches it. The maps name each mapped file by the path the
// kernel resolved, with no symbolic link in it (on an overlay file system their device and inode are those of the
// layer below, not what stat gives).
bool isMapped (const juce::File& file)
{
    std::error_code error;
    const auto resolved = std::filesystem::canonical (file.getFullPathName().toStdString(), error).string();
    if (error)
        return false;
    std::ifstream maps ("/proc/self/maps");
    for (std::string line; std::getline (maps, line);)
        if (const auto path = line.find ('/'); path != std::string::npos && line.substr (path) == resolved)
            return true;
    return false;
}

enum class PathKind
{
    real,
    linked // through a symbolic link to the file's folder, as a home folder or a clone that is a link gives it
};

juce::File reach (const juce::File& file, PathKind kind)
{
    const auto real = juce::File (std::filesystem::canonical (file.getFullPathName().toStdString()).string());
    if (kind == PathKind::real)
        return real;
    const auto link = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("linked", {});
    EXPECT_TRUE (real.getParentDirectory().createSymbolicLink (link, false));
    return link.getChildFile (real.getFileName());
}

const char* describe (PathKind kind)
{
    return kind == PathKind::real ? "real path" : "linked path";
}

template<typename Function>
Function entryPoint (void* module, const char* name)
{
    return reinterpret_cast<Function> (dlsym (module, name));
}

// As a host scans the module and makes an instance of its effect, which it then removes.
void scanAndMakeAnInstance (void* module)
{
    using namespace Steinberg;
    const auto getFactory = entryPoint<IPluginFactory* (*)()> (module, "GetPluginFactory");
    ASSERT_NE (getFactory, nullptr);
    auto* factory = getFactory();
    ASSERT_NE (factory, nullptr);

    PClassInfo effect{};
    for (int32 i = 0; i < factory->countClasses(); ++i)
    {
        PClassInfo info{};
        if (factory->getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
            effect = info;
    }
    EXPECT_STREQ (effect.name, "Torvel Ferrane");

    void* object = nullptr;
    ASSERT_EQ (factory->createInstance (effect.cid, Vst::IComponent_iid, &object), kResultOk);
    auto* component = static_cast<Vst::IComponent*> (object);
    EXPECT_EQ (component->initialize (nullptr), kResultOk);
    EXPECT_EQ (component->terminate(), kResultOk);
    component->release();
    factory->release();
}
} // namespace

// A host that is done with the plug-in (its last instance removed, a rescan) unloads the module: its code and statics
// leave the process then, not at the host's exit after the host has torn down.
TEST (PluginModule, LeavesTheProcessWhenTheHostUnloadsIt)
{
    ASSERT_TRUE (moduleFile().existsAsFile()) << TF_VST3_BUNDLE;
    for (const auto kind : { PathKind::real, PathKind::linked })
    {
        SCOPED_TRACE (describe (kind));
        const auto file = reach (moduleFile(), kind);
        ASSERT_FALSE (isMapped (file));

        auto* module = dlopen (file.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE (module, nullptr) << dlerror();
        EXPECT_TRUE (isMapped (file));

        const auto moduleEntry = entryPoint<bool (*) (void*)> (module, "ModuleEntry");
        const auto moduleExit = entryPoint<bool (*)()> (module, "ModuleExit");
        ASSERT_NE (moduleEntry, nullptr);
        ASSERT_NE (moduleExit, nullptr);
        ASSERT_TRUE (moduleEntry (module));
        scanAndMakeAnInstance (module);
        EXPECT_TRUE (moduleExit());

        ASSERT_EQ (dlclose (module), 0) << dlerror();
        EXPECT_FALSE (isMapped (file));
    }
}

// A host written in C has no C++ library loaded until the module brings one. The library, which is never unloaded,
// must not take any of its code from the module, or it would keep the module for good. A library that stays mapped
// shows the host's answer is looked for: exit status 0 gone, 1 still mapped.
TEST (PluginModule, LeavesAHostThatHadNoCppLibraryBeforeIt)
{
    ASSERT_TRUE (moduleFile().existsAsFile()) << TF_VST3_BUNDLE;
    const struct
    {
        juce::File library;
        PathKind path;
        juce::uint32 exitCode;
    } cases[] = {
        { moduleFile(), PathKind::real, 0 },
        { moduleFile(), PathKind::linked, 0 },
        { juce::File (TF_STAYS_MAPPED_LIBRARY), PathKind::real, 1 },
        { juce::File (TF_STAYS_MAPPED_LIBRARY), PathKind::linked, 1 },
    };
    for (const auto& [library, path, exitCode] : cases)
    {
        const auto file = reach (library, path);
        SCOPED_TRACE ((file.getFullPathName() + " (" + describe (path) + ")").toStdString());
        juce::ChildProcess host;
        ASSERT_TRUE (host.start (juce::StringArray{ TF_PLAIN_C_HOST, file.getFullPathName() }));
        const auto output = host.readAllProcessOutput();
        // The exit status is read once the process has ended: before, JUCE answers 0.
        ASSERT_TRUE (host.waitForProcessToFinish (60000));
        EXPECT_EQ (host.getExitCode(), exitCode) << output;
    }
}
