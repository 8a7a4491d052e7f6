/*
 * Gathers the editor's help texts as compile-time pointers to string literals, grouped by the part
 * of the editor they describe. Being constexpr at namespace scope, each name is local to the
 * source file that includes it, so several can include this header without clashing at link time.
 * The literals live as long as the module, so a stored pointer needs no copy and no freeing. All
 * entries share one type, so the compiler cannot notice a control given the wrong text.
 */
#pragma once

// Every tooltip text of the editor, each written once: controls that show the same help share its entry.
namespace tooltips
{
// The main area and its bottom bar.
constexpr const char* bypass = "Click to Bypass the plugin.";
// This text and the next differ only in the page they name, so a change of phrasing belongs in
// both.
constexpr const char* effectsPage = "Click to view the Effects page of the advanced panel.";
constexpr const char* pathPage = "Click to view the Path & Cursor page of the advanced panel.";
constexpr const char* inputGain = "Controls the level of the input gain.";
constexpr const char* outputGain = "Controls the level of the output gain.";
// The 0dB is plain text, tied to no constant here; if the limiter's level changes, this sentence
// has to be edited by hand.
constexpr const char* limiter = "Click to turn on the safety limiter to heavily compress any peaks above 0dB.";
constexpr const char* cursorSettings = "Click to view and change cursor settings.";
constexpr const char* meters = "Displays the input and output levels of the audio signal.";
constexpr const char* play = "Start/Stop playback of the path.";
// Close to attractMode further down, but a separate entry: this one speaks of the slider handles,
// that one of the sliders. Editing one leaves the other as it was.
constexpr const char* attract = "Changes the cursor into a magnet that attracts the macro slider handles.";
constexpr const char* repel = "Changes the cursor into a magnet that repels the macro slider handles.";
// This and magnetOffClick describe opposite behaviour in nearly the same words, and constantMagnet
// covers the third case. Swapping two of them would compile and simply mislead the user.
constexpr const char* magnetOnClick = "Sets the magnet to be active when your mouse is clicked.";
constexpr const char* magnetOffClick = "Sets the magnet to be inactive when your mouse is clicked.";
constexpr const char* openAssignment = "Click to view the assignments and settings of this macro.";

// The modulation panels.
constexpr const char* assignedParameter = "These are the parameters assigned to this macro.";
constexpr const char* rangeMinimum = "This is the minimum value of the parameter.";
constexpr const char* rangeMaximum = "This is the maximum value of the parameter.";
// The follower entries say "internal sidechain" to the user, while the code says follower. Keep
// the shown term the same across the group.
constexpr const char* removeFromFollower = "Removes this parameter from the internal sidechain.";
// Same action as removeFromFollower but on the macro's list, so a panel that serves both kinds has
// to pick the entry by kind.
constexpr const char* removeFromMacro = "Removes this parameter from the macro slider.";
constexpr const char* followerGain = "Controls the gain of the incoming signal.";
constexpr const char* followerAttack = "Controls the attack of the internal sidechain.";
constexpr const char* followerRelease = "Controls the release of the internal sidechain.";
constexpr const char* followerThreshold = "Controls the threshold of the internal sidechain.";

// The preset bar and browser.
constexpr const char* previousPreset = "Click to load the previous preset.";
constexpr const char* nextPreset = "Click to load the next preset.";
constexpr const char* presetBrowser = "Click to open the preset browser.";
constexpr const char* savePreset = "Saves the current settings as a new preset.";
constexpr const char* tooltipsOnOff = "Click to turn the tooltip windows on or off.";
constexpr const char* favourite = "Adds the current preset to the favourites folder.";
constexpr const char* favouritesFilter = "Click to show favourited presets.";
// The compiler joins adjacent literals with nothing between them, so the space after "will" is
// what separates the words. The text also promises that only part of a preset loads under this
// filter; it must change if that behaviour does.
constexpr const char* pathFilter = "Click to show presets that have Path & Cursor infomation. Selecting presets will "
                                   "only load the Path & Cursor settings.";
// Counterpart of pathFilter, promising the other part of the preset, with the same need for a
// space before the closing quote of the first piece.
constexpr const char* effectFilter = "Click to show presets that have FX & Mapping infomation. Selecting presets will "
                                     "only load the FX & Mapping settings";

// The Path & Cursor page.
constexpr const char* cursorSection = "This section conrtrols the behaviour of the cursor and macro sliders.";
constexpr const char* pathSection = "This sections allows you to create a path for the cursor to follow.";
constexpr const char* timelineSection =
    "This sections allows you to edit the duration of the path and the speed of the cursor.";
// Names two effects, selecting and switching the magnet off, so it fits only a control that does
// both.
constexpr const char* selectMode = "Sets the cursor to select mode and turns off the magnet.";
constexpr const char* attractMode = "Changes the cursor into a magnet that attracts the macro sliders.";
constexpr const char* constantMagnet = "Sets the magnet to be active constantly.";
constexpr const char* magnetRange = "Controls the size of the magnetic field.";
constexpr const char* magnetStrength = "Controls the strength of the magnetic field.";
constexpr const char* hold =
    "Sets the amount of time the macro sliders stay in place before returning to their start position.";
constexpr const char* release = "Sets the amount of time the macro sliders take to return to the start position.";
constexpr const char* drawOrRecord = "Create a path by recording cursor movements or by plotting individual points.";
constexpr const char* deletePath = "Deletes the current path.";
constexpr const char* lineOrCircle = "Draw a circular path or add individual points with lines between them.";
constexpr const char* magnetTool = "Exits Draw Mode and changes the cursor back into a magnet.";
// Not to be confused with selectMode: this one is about editing the points and lines of a path,
// that one about how the cursor acts on the sliders.
constexpr const char* selectTool = "Select and move points of the path and curve the lines of the path.";
constexpr const char* addTool = "Add points to the path.";
constexpr const char* removeTool = "Remove points from the path.";
constexpr const char* scaleTool = "Scales the size of the path.";
// Describes choosing the part that plays, whereas cutRecording below discards the rest. Keep the
// wording apart, since it tells the user which of the two loses data.
constexpr const char* trim = "Sets the part of the recording that plays.";
constexpr const char* cutRecording = "Discards the recording outside of the trimmed section.";
constexpr const char* loop = "Sets the path to loop continuously when playing.";
// The three directions are worded as alternatives, while loop above is about repeating and says
// nothing of direction.
constexpr const char* forward = "Sets the cursor to move forwards along the path.";
constexpr const char* backwards = "Sets the cursor to move backwards along the path.";
constexpr const char* pendulum = "Sets the cursor to move forwards then backwards along the path.";
// "Time" and "Multiplier" are written as control names, as in the multiplier entry; renaming
// either control on screen means editing both texts.
constexpr const char* freeDuration =
    "Sets the duration of the timeline to the Time and Multiplier or to the length of the recording.";
constexpr const char* speed =
    "Set the speed of the of the cursor movement to either follow the timeline or the recorded path.";
constexpr const char* retrigger = "Set how the path is retriggered.";
constexpr const char* sync = "Set the Timeline to display in beats/bars or ms.";
constexpr const char* duration = "Choose the duration of the Path and Timeline.";
constexpr const char* multiplier = "Multiplies the Time by a chosen amount.";
// The percent sign is literal. Use this only as plain text: in a printf-style format, "% i" would
// be read as a number conversion.
constexpr const char* offset = "Shifts the start position of the path a certain % into the Timeline.";
// The \r\n puts the shortcut on a second line. The key is spelled out in the text, so it must be
// kept in step with the key binding.
constexpr const char* record =
    "Starts recording the position and speed of the cursor.\r\nPress [R] to start/stop recording.";

// The Effects page.
constexpr const char* bitcrusher =
    "Restricts digital audio data to produce grainy textures and harsh digital deconstructions.";
constexpr const char* bitDepth = "Reduces the bit depth of the incoming audio to generate digital distortion.";
constexpr const char* sampleRate = "Reduces the sample rate of the incoming audio to generate digital distortion.";
constexpr const char* dynamic = "Focuses the processing on the transients.";
constexpr const char* mix = "Controls the dry/wet balance of the outgoing signal.";
// Matches distortionBand apart from the effect's name; reword them together.
constexpr const char* bitcrusherBand = "Set the frequency range that the Bitcrusher will process.";
constexpr const char* distortion =
    "Adds additional harmonics to provide analogue warmth, gritty distortion and aggressive fuzz.";
constexpr const char* drive = "Controls the amount and intensity of distortion.";
constexpr const char* character = "Blend smoothly between saturation, distortion and fuzz algorithms.";
constexpr const char* tone = "Controls the tonal balance of the wet signal.";
constexpr const char* feedbackOn = "Turns on/off the Feedback frequency.";
constexpr const char* feedbackAmount = "Controls the amount of feedback.";
constexpr const char* feedbackFrequency = "Controls the frequency of feedback.";
constexpr const char* distortionBand = "Set the frequency range that the Distortion will process.";
constexpr const char* peaks = "Creates a number of frequency peaks to sweep through the frequency range.";
constexpr const char* peakNumber = "Controls the number of peaks.";
constexpr const char* peakGain = "Controls the gain of the peaks.";
constexpr const char* peakSpread = "Controls the distance of the peaks from the centre frequency.";
constexpr const char* peakFrequency = "Controls the centre frequency of the peaks.";
// States a rule as well as a switch: Q rises with gain while this is on, which also affects how
// the peakQ and peakGain controls appear to behave.
constexpr const char* adaptiveQ = "Turns Adaptive Q on/off. When Adaptive Q is on, Q will increase with Gain.";
constexpr const char* peakQ = "Controls the steepness of peaks.";
constexpr const char* contrast = "Controls the difference in gain between the centre peak and the side peaks.";
// Builds on the contrast entry, which defines contrast as the gain difference between centre and
// side peaks; inverted, the sides are the louder ones.
constexpr const char* invertContrast =
    "Inverts the contrast to make the gain of the side peaks greater than the centre.";
// This and the two entries below place a filter relative to the same pair of effects, so a change
// to that pair touches all three.
constexpr const char* peaksPrePost = "Place the Peak Filter before or after the Bitcrusher and Distortion.";
constexpr const char* highPassPrePost = "Place the high-pass Filter before or after the Bitcrusher and Distortion.";
constexpr const char* lowPassPrePost = "Place the low-pass Filter before or after the Bitcrusher and Distortion.";
constexpr const char* graphs = "Click to turn on/off the graph display.";
constexpr const char* lowPass = "A low-pass filter that removes high frequencies.";
// Names no filter type, as slope does not either, so the wording suits low-pass and high-pass
// alike.
constexpr const char* cutoff = "Controls the cut-off frequency of the filter.";
constexpr const char* lowPassResonance = "Adds a resonance peak at the cut-off frequency of the filter.";
constexpr const char* slope = "Controls the steepness of the cut-off.";
constexpr const char* highPass = "A high-pass filter that removes low frequencies.";
// Differs from lowPassResonance only in naming its filter.
constexpr const char* highPassResonance = "Adds a resonance peak at the cut-off frequency of the highpass filter.";
} // namespace tooltips
