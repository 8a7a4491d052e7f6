#pragma once

#include <juce_core/juce_core.h>

#include <limits>
#include <optional>
#include <vector>

// The command line of one of our tools, read strictly, so that a tool never does other than it was asked. An option
// is given as --name=VALUE or --name VALUE, at most once unless it may repeat; each value must be what the option
// takes; every argument must be taken by the tool, so one it does not know is a fault. Faults are collected, each
// naming the argument and what it takes, for the tool to print before it reads or writes any file.
class ToolArguments
{
public:
    ToolArguments (int argc, char** argv);

    // Whether the flag (an option without a value) is given.
    bool flag (const juce::String& name);

    // The value of an option given at most once; `takes` says what it takes, for the messages.
    std::optional<juce::String> value (const juce::String& name, const juce::String& takes, bool required = false);
    // Every value of an option that may be given many times.
    juce::StringArray values (const juce::String& name, const juce::String& takes);
    // A value that must be one of the choices.
    std::optional<juce::String> choice (const juce::String& name, const juce::StringArray& choices,
                                        bool required = false);
    // A number from minimum to maximum, both included; a whole number for integer().
    std::optional<double> number (const juce::String& name, double minimum, double maximum);
    std::optional<int> integer (const juce::String& name, int minimum, int maximum);

    // The arguments no option took, read last: one that looks like an option is unknown, and more than maximum of
    // them are unexpected.
    juce::StringArray positionals (int maximum = std::numeric_limits<int>::max());

    // A fault the tool found in what was asked.
    void fault (const juce::String& message) { faults.add (message); }
    bool failed() const { return !faults.isEmpty(); }
    // Prints the faults and the usage to stderr; returns the exit status for a command line refused.
    int refuse (const char* usage) const;
    // Prints why the tool could not do what the command line asked (a file it cannot read or write); returns the exit
    // status for that.
    static int fail (const juce::String& message);

    // The whole text as one finite number, in the C locale; none for anything else.
    static std::optional<double> readNumber (const juce::String& text);
    // A number as the messages show it: "4", "0.25".
    static juce::String show (double number);

private:
    struct Given
    {
        juce::String spelled; // as the command line has it, for messages
        std::optional<juce::String> value;
    };

    std::vector<Given> take (const juce::String& name, const juce::String& takes);
    std::optional<Given> takeOnce (const juce::String& name, const juce::String& takes, bool required);
    // The value of a number option within its range, whole or not.
    std::optional<double> bounded (const juce::String& name, double minimum, double maximum, bool whole);

    juce::StringArray arguments;
    std::vector<bool> taken;
    juce::StringArray faults;
};
