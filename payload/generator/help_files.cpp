// The help text and its contents file. The contents file has the form the Windows help viewer
// reads (":Base", ":Title", then numbered levels with "title=topic" entries); the help text holds
// one topic per entry, each under "#TOPIC id", a "$" title line and "K" keywords.
#include <cctype>

#include "payload/generator/payload_files.h"
#include "payload/generator/payload_text.h"

namespace vl::payload {
namespace {

// The id ties the two files together: HelpFile writes it after "#TOPIC" and HelpContents after the
// "=" of the entry that leads there.
struct Topic {
    std::string id;
    std::string title;
    std::string opening;  // written for the topic; the rest is generated
};

// HelpFile and HelpContents both walk this list, so a topic added here appears in both, in the
// same place. The ids must differ from one another and from the "mod_" and "ex_" ids made by
// TopicId.
const std::vector<Topic> kGeneralTopics = {
    {"intro", "Introduction",
     "Velmora is a modular software synthesizer: you build sounds by placing modules on a panel "
     "and connecting their inputs and outputs with cables."},
    {"start", "Getting started",
     "Open one of the example ensembles from the Examples folder, play a few notes on your MIDI "
     "keyboard and change the controls to hear what each module does."},
    {"window", "The main window",
     "The main window shows the panel of the current ensemble. Modules are added from the module "
     "browser on the left and arranged freely on the panel."},
    {"ensembles", "Ensembles",
     "An ensemble is a set of modules with their cables and settings. It is saved as one file and "
     "can be played, edited and shared."},
    {"cables", "Cables and signals",
     "Audio signals, control signals and gates travel along the cables. An output can feed any "
     "number of inputs; an input takes one cable."},
    {"midi", "MIDI input",
     "Velmora receives notes and controllers from any MIDI input of the system. The MIDI In "
     "module brings them into an ensemble."},
    {"pipe", "The MIDI pipe driver",
     "The MIDI pipe is a loopback driver: MIDI that another program sends to the pipe arrives at "
     "Velmora as if it came from a keyboard."},
    {"vst", "VST plug-ins",
     "The VST folder holds the plug-in versions of two of Velmora's effects, for use in other "
     "music programs."},
    {"skins", "Skins",
     "A skin changes the colours and the look of the panels. Each skin lives in a folder of its "
     "own under Skins."},
    {"keys", "Keyboard shortcuts",
     "Most commands have a shortcut: Ctrl+N starts a new ensemble, Ctrl+O opens one, Ctrl+S "
     "saves it and the Delete key removes the selected modules."},
    {"problems", "Troubleshooting",
     "When no sound is heard, check the Audio Out module, the output device in the settings and "
     "the volume of the system mixer."},
    {"licence", "Licence",
     "Velmora is licensed, not sold. The licence agreement is in the file Velmora License.txt in "
     "the installation folder."},
};

// Keeps letters and digits in lower case and turns each run of other characters between them into
// one underscore; the first dot ends the id. "Low - Pass 2.x" with the prefix "mod_" becomes
// "mod_low_pass_2". HelpFile and HelpContents must pass the same prefix and name, or a contents
// entry would point to no topic.
std::string TopicId(const std::string& prefix, const std::string& name) {
    std::string id = prefix;
    bool gap = true;
    for (char c : name) {
        if (c == '.') break;  // the extension is not part of the topic
        // The cast matters for characters above 127: where char is signed they are negative, and
        // the ctype functions are not defined for such values.
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            // The underscore is added only once another letter or digit follows, so none ends the
            // id. The size test keeps one from following the prefix directly, although gap starts
            // as true.
            if (gap && id.size() > prefix.size()) id += '_';
            id += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            gap = false;
        } else {
            gap = true;
        }
    }
    return id;
}

// Words wrapped into lines of at most 76 characters.
void Wrapped(Text& text, const std::string& paragraph) {
    std::string line;
    std::size_t start = 0;
    while (start < paragraph.size()) {
        std::size_t end = paragraph.find(' ', start);
        if (end == std::string::npos) end = paragraph.size();
        const std::string word = paragraph.substr(start, end - start);
        // The 1 counts the space before the word: a line of 70 characters takes a word of 5 (76)
        // but not one of 6 (77). The test for an empty line avoids writing a blank one before a
        // word that is itself too long; such a word stays whole on its own line.
        if (!line.empty() && line.size() + 1 + word.size() > 76) {
            text.line(line);
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
        // Steps over the space. After the last word this passes the end of the paragraph, which
        // stops the loop.
        start = end + 1;
    }
    // The loop writes a line only when the next word does not fit, so the last one is still
    // waiting here. An empty paragraph writes nothing.
    if (!line.empty()) text.line(line);
}

// Callers pass the keywords already joined with semicolons, on one line. The closing blank line
// separates the header from the body, so the body starts without one.
void TopicHeader(Text& text, const std::string& id, const std::string& title,
                 const std::string& keywords) {
    text.line("#TOPIC " + id);
    text.line("$" + title);
    text.line("K " + keywords);
    text.line();
}

}  // namespace

// Writes the general topics, then one topic per module and one per ensemble, the order
// HelpContents lists them in. Each body is a fixed opening followed by generated paragraphs, with
// a blank line before each of those.
std::string HelpFile(const PayloadIndex& index) {
    Text text;
    text.line("VELMORA 2.21 HELP");
    text.line();
    for (const Topic& topic : kGeneralTopics) {
        // Each topic has a generator of its own, made from its id, so drawing more or fewer
        // paragraphs for one topic does not use up the draws of the next.
        Random random("help " + topic.id);
        TopicHeader(text, topic.id, topic.title, topic.title + ";Velmora");
        Wrapped(text, topic.opening);
        const int paragraphs = random.between(8, 12);
        for (int p = 0; p < paragraphs; ++p) {
            text.line();
            Wrapped(text, Paragraph(random, "Velmora", random.between(3, 6)));
        }
        text.line();
    }
    for (const std::string& module : index.modules) {
        Random random("help " + module);
        // Must hold at least one part, since front() is called on it below.
        const std::vector<std::string> parts = Components(module);
        const std::string title = Title(module);
        // The keywords are the title, the first part and, with more than two parts, the one before
        // the last. Parts A, B, C add "A;B" to the title. With two parts, the one before the last
        // is the first again, so it is left out.
        TopicHeader(
            text, TopicId("mod_", module), title + " module",
            title + ";" + parts.front() + (parts.size() > 2 ? ";" + parts[parts.size() - 2] : ""));
        Wrapped(text, "The " + title + " module is part of the " + parts.front() +
                          " modules. Its definition is the file " + module +
                          " in the installation folder.");
        const int paragraphs = random.between(6, 11);
        for (int p = 0; p < paragraphs; ++p) {
            text.line();
            Wrapped(text, Paragraph(random, "The " + title + " module", random.between(3, 6)));
        }
        text.line();
    }
    // Ensembles are not split into parts; the fixed keyword "Examples" groups them instead.
    for (const std::string& ensemble : index.ensembles) {
        Random random("help " + ensemble);
        const std::string title = Title(ensemble);
        TopicHeader(text, TopicId("ex_", ensemble), title + " (example)", title + ";Examples");
        Wrapped(text, "Open " + ensemble + " from the installation folder to play this example.");
        const int paragraphs = random.between(2, 4);
        for (int p = 0; p < paragraphs; ++p) {
            text.line();
            Wrapped(text, Paragraph(random, "This ensemble", random.between(3, 5)));
        }
        text.line();
    }
    return text.str();
}

// The leading number of a line is its level. Lines with "=" open a topic, and those without are
// headings for the deeper lines that follow.
std::string HelpContents(const PayloadIndex& index) {
    Text text;
    text.line(":Base vl.hlp");
    text.line(":Title Velmora Help");
    text.line("1 Using Velmora");
    for (const Topic& topic : kGeneralTopics)
        text.line("2 " + topic.title + "=" + topic.id);
    text.line("1 Modules");
    // The heading written last. A new one appears whenever the first part of a module's name
    // changes, so the modules must come grouped by it: A, A, B gives two headings, while A, B, A
    // would give three, with A twice.
    std::string library;
    for (const std::string& module : index.modules) {
        const std::string first = Components(module).front();
        if (first != library) {
            library = first;
            text.line("2 " + library);
        }
        // The prefix and the name must be those HelpFile gives to TopicId for the same module; the
        // ensembles below depend on "ex_" in the same way.
        text.line("3 " + Title(module) + "=" + TopicId("mod_", module));
    }
    text.line("1 Examples");
    for (const std::string& ensemble : index.ensembles)
        text.line("2 " + Title(ensemble) + "=" + TopicId("ex_", ensemble));
    return text.str();
}

}  // namespace vl::payload
