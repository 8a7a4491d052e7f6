/*
 * Converts parameter values to display text and typed text back to values, and binds such pairs of
 * functions into parameter attributes. Times and frequencies change unit at 1000 when shown; when
 * read, the leading number is taken first and the first letter of what follows decides whether it
 * is multiplied by 1000. Text without a unit therefore counts as milliseconds or hertz.
 */
#include "afw_parameters/ValueTexts.h"

#include <iomanip>
#include <sstream>

namespace afw::parameters
{
namespace
{
// printf's "%.Nf", but independent of the C locale a host may have set.
juce::String formatFixed (double value, int numDecimals)
{
    std::ostringstream stream;
    // A new stream takes the global C++ locale, which might print a decimal comma, while
    // unitAfterNumber looks for a dot.
    stream.imbue (std::locale::classic());
    stream << std::fixed << std::setprecision (numDecimals) << value;
    return stream.str();
}

// What follows the leading number, trimmed and in lower case ("1.5 S" gives "s").
juce::String unitAfterNumber (const juce::String& text)
{
    auto p = text.getCharPointer();
    p.incrementToEndOfWhitespace();

    if (*p == '+' || *p == '-')
        ++p;

    auto skipDigits = [&p]
    {
        while (p.isDigit())
            ++p;
    };

    skipDigits();

    if (*p == '.')
    {
        ++p;
        skipDigits();
    }

    if (*p == 'e' || *p == 'E')
    {
        // An "e" belongs to the number only if digits follow, with or without a sign. "2e3 s"
        // leaves "s", whereas "5em" leaves "em", because p moves on only once a digit is found.
        auto exponent = p + 1;

        if (*exponent == '+' || *exponent == '-')
            ++exponent;

        if (exponent.isDigit())
        {
            p = exponent;
            skipDigits();
        }
    }

    return juce::String (p).trim().toLowerCase();
}
} // namespace

template<>
juce::String value2string<1, 0> (float value, int)
{
    // Exact zero alone loses its decimal; 0.04 still reads "0.0".
    if (value == 0.0f)
        return "0";

    return formatFixed (value, 1);
}

template<>
juce::String value2string<0, 0> (float value, int)
{
    return juce::String (juce::roundToInt (value));
}

template<>
juce::String value2PercentageString<1> (float value, int)
{
    if (value == 1.0f)
        return "100";

    return formatFixed (value * 100.0f, 1);
}

juce::String millisecondsToString (float milliseconds, int)
{
    if (milliseconds < 1000.0f)
        return formatFixed (milliseconds, 0) + " ms";

    return formatFixed (static_cast<double> (milliseconds) * 0.001, 2) + " s";
}

juce::String freqToString (float hz, int)
{
    if (hz < 1000.0f)
        return formatFixed (hz, 0) + " hz";

    const auto khz = static_cast<double> (hz) * 0.001;

    // The last step drops the decimal: 1500 reads "1.5 khz", 20000 reads "20 khz".
    if (hz < 20000.0f)
        return formatFixed (khz, 1) + " khz";

    return formatFixed (khz, 0) + " khz";
}

float string2value (const juce::String& text)
{
    return text.getFloatValue();
}

float percentageString2value (const juce::String& text)
{
    // The number parser stops at the first character that cannot belong to a number, so "50" and
    // "50%" both give 0.5.
    return text.getFloatValue() * 0.01f;
}

float millisecondsString2value (const juce::String& text)
{
    const auto value = text.getFloatValue();
    const auto unit = unitAfterNumber (text);
    // Testing the first letter keeps "ms" apart from "s": "20 ms" stays 20, while "1.5 s" and "1.5
    // sec" give 1500.
    return unit.startsWithChar ('s') ? value * 1000.0f : value;
}

float hzString2value (const juce::String& text)
{
    const auto value = text.getFloatValue();
    const auto unit = unitAfterNumber (text);
    return unit.startsWithChar ('k') ? value * 1000.0f : value;
}

juce::AudioParameterFloatAttributes createAttributes (StringFromValue valueToText, ValueFromString textToValue,
                                                      const juce::String& label)
{
    return juce::AudioParameterFloatAttributes()
        .withStringFromValueFunction (std::move (valueToText))
        .withValueFromStringFunction (std::move (textToValue))
        .withLabel (label);
}

template<>
juce::AudioParameterFloatAttributes createAttributes<0> (const juce::String& label)
{
    return createAttributes (value2string<0, 0>, string2value, label);
}

template<>
juce::AudioParameterFloatAttributes createAttributes<1> (const juce::String& label)
{
    return createAttributes (value2string<1, 0>, string2value, label);
}

template<>
juce::AudioParameterFloatAttributes createAttributes<1> (const juce::String& label, float offValue)
{
    // noOffValue stands for having no off position. The plain overload then passes the unit on as
    // the parameter's label instead of writing it into the text.
    if (offValue == noOffValue)
        return createAttributes<1> (label);

    // The unit goes into the text here and the label stays empty, so that "off" appears without a
    // unit. With an off value of -60 and the label "dB", -60 reads "off" and -12 reads "-12.0 dB".
    // Both lambdas capture by value because they outlive this call.
    auto valueToText = [offValue, label] (float value, int maximumLength) -> juce::String
    {
        // This comparison is exact, so the off value has to be one that the parameter's range can
        // produce without rounding.
        if (value == offValue)
            return "off";

        return value2string<1, 0> (value, maximumLength) + " " + label;
    };

    auto textToValue = [offValue] (const juce::String& text)
    { return text.trim().equalsIgnoreCase ("off") ? offValue : string2value (text); };

    return createAttributes (std::move (valueToText), std::move (textToValue), {});
}
} // namespace afw::parameters
