/*
 * Keeps one taken mark for each argument: the option readers claim theirs by name, and
 * positionals() claims the rest, so an option asked for after it would already have been reported
 * as unknown. A reader that finds a fault adds a message and lets the tool go on, so one run tells
 * everything that is wrong. Single values pass through takeOnce() and repeated ones straight
 * through take(), which alone splits names from values. The tool then checks failed() and leaves
 * through refuse().
 */
#include "ToolArguments.h"

#include <cmath>
#include <iostream>
#include <sstream>

ToolArguments::ToolArguments (int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));
    taken.assign ((size_t)arguments.size(), false);
}

bool ToolArguments::flag (const juce::String& name)
{
    auto given = false;
    for (int i = 0; i < arguments.size(); ++i)
    {
        if (taken[(size_t)i])
            continue;
        // A flag given twice is taken twice and is no fault.
        if (arguments[i] == name)
            given = taken[(size_t)i] = true;
        else if (arguments[i].startsWith (name + "="))
        {
            // Marked as taken although it is wrong, so positionals() does not report it a second
            // time.
            taken[(size_t)i] = true;
            fault (name + " takes no value");
        }
    }
    return given;
}

std::vector<ToolArguments::Given> ToolArguments::take (const juce::String& name, const juce::String& takes)
{
    std::vector<Given> given;
    for (int i = 0; i < arguments.size(); ++i)
    {
        if (taken[(size_t)i])
            continue;
        const auto& argument = arguments[i];
        if (argument.startsWith (name + "="))
        {
            taken[(size_t)i] = true;
            // Cut at the first "=" only: --set=inputGain=-6 gives the value "inputGain=-6".
            // Nothing after it counts as no value.
            const auto value = argument.fromFirstOccurrenceOf ("=", false, false);
            given.push_back ({ argument, value.isEmpty() ? std::nullopt : std::optional (value) });
        }
        else if (argument == name)
        {
            taken[(size_t)i] = true;
            // A value never starts with "--": that is the next option, and this one has none.
            const auto next = i + 1;
            // A single dash is allowed, so a negative number can follow its option: "--zoom -1"
            // takes -1, which is then out of range.
            if (next < arguments.size() && !taken[(size_t)next] && !arguments[next].startsWith ("--"))
            {
                taken[(size_t)next] = true;
                given.push_back ({ argument + " " + arguments[next], arguments[next] });
            }
            else
                given.push_back ({ argument, std::nullopt });
        }
        else
            continue;
        if (!given.back().value)
            fault (name + " needs a value: " + takes);
    }
    return given;
}

std::optional<ToolArguments::Given> ToolArguments::takeOnce (const juce::String& name, const juce::String& takes,
                                                             bool required)
{
    const auto given = take (name, takes);
    if (given.empty())
    {
        if (required)
            fault (name + " is required: " + takes);
        return std::nullopt;
    }
    // A repeat is a fault, yet the first value is still handed on and checked: --block=abc
    // --block=64 gives two messages.
    if (given.size() > 1)
        fault (name + " is given " + juce::String ((int)given.size()) + " times; it takes one value: " + takes);
    // take() has already reported a missing value, so nothing is added here. Callers may use the
    // value of what they get without testing it.
    return given.front().value ? std::optional (given.front()) : std::nullopt;
}

std::optional<juce::String> ToolArguments::value (const juce::String& name, const juce::String& takes, bool required)
{
    const auto given = takeOnce (name, takes, required);
    return given ? given->value : std::nullopt;
}

juce::StringArray ToolArguments::values (const juce::String& name, const juce::String& takes)
{
    juce::StringArray result;
    for (const auto& given : take (name, takes))
        if (given.value)
            result.add (*given.value);
    return result;
}

std::optional<juce::String> ToolArguments::choice (const juce::String& name, const juce::StringArray& choices,
                                                   bool required)
{
    const auto takes = "one of " + choices.joinIntoString (", ");
    const auto given = takeOnce (name, takes, required);
    if (!given)
        return std::nullopt;
    if (!choices.contains (*given->value))
    {
        fault (given->spelled + ": takes " + takes);
        return std::nullopt;
    }
    return given->value;
}

std::optional<double> ToolArguments::number (const juce::String& name, double minimum, double maximum)
{
    return bounded (name, minimum, maximum, false);
}

std::optional<int> ToolArguments::integer (const juce::String& name, int minimum, int maximum)
{
    const auto number = bounded (name, minimum, maximum, true);
    // The cast loses nothing: bounded() lets through only whole numbers between two ints.
    return number ? std::optional ((int)*number) : std::nullopt;
}

std::optional<double> ToolArguments::bounded (const juce::String& name, double minimum, double maximum, bool whole)
{
    const juce::String kind = whole ? "a whole number" : "a number";
    const auto takes = kind + " from " + show (minimum) + " to " + show (maximum);
    const auto given = takeOnce (name, takes, false);
    if (!given)
        return std::nullopt;
    const auto number = readNumber (*given->value);
    // For a whole number 12.5 fails, since its floor is 12, but "1e3" passes as 1000.
    if (!number || (whole && *number != std::floor (*number)))
        fault (given->spelled + ": not " + kind + "; it takes " + takes);
    else if (*number < minimum || *number > maximum)
        fault (given->spelled + ": out of range; it takes " + takes);
    else
        return number;
    return std::nullopt;
}

juce::StringArray ToolArguments::positionals (int maximum)
{
    juce::StringArray result;
    for (int i = 0; i < arguments.size(); ++i)
    {
        if (taken[(size_t)i])
            continue;
        taken[(size_t)i] = true;
        // A lone "-" counts as a positional; "-6" does not.
        if (arguments[i].startsWithChar ('-') && arguments[i].length() > 1)
            fault ("unknown option " + arguments[i]);
        else if (result.size() >= maximum)
            fault ("unexpected argument " + arguments[i]);
        else
            result.add (arguments[i]);
    }
    return result;
}

int ToolArguments::refuse (const char* usage) const
{
    for (const auto& message : faults)
        std::cerr << message << "\n";
    std::cerr << usage;
    // Status 2 means the command line was refused; fail() returns 1 for work that could not be
    // done.
    return 2;
}

int ToolArguments::fail (const juce::String& message)
{
    std::cerr << message << "\n";
    return 1;
}

std::optional<double> ToolArguments::readNumber (const juce::String& text)
{
    std::istringstream stream (text.trim().toStdString());
    stream.imbue (std::locale::classic());
    double number = 0.0;
    stream >> number;
    // After the number the text must be at its end: "4x" leaves the x and gives none. A number too
    // large for a double, such as 1e999, sets the fail state.
    if (stream.fail() || stream.peek() != std::char_traits<char>::eof() || !std::isfinite (number))
        return std::nullopt;
    return number;
}

juce::String ToolArguments::show (double number)
{
    std::ostringstream stream;
    stream.imbue (std::locale::classic());
    // Streams show six significant digits by default, so 384000 appears in full but 1000000 would
    // read 1e+06.
    stream << number;
    return stream.str();
}
