// Qt backend: the command line, read with QCommandLineParser before any window exists, and the
// answers written to the console.
#include "command_line.h"
#include "widgets.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace ui {

namespace {

// Names on the command line are the file system's bytes; Qt's file-name encoding turns them into
// text and back unchanged.
std::string fileName(const QString& text) { return QFile::encodeName(text).toStdString(); }

void write(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    if (!text.ends_with('\n')) std::fputc('\n', stream);
    std::fflush(stream);
}

}  // namespace

CommandLine ReadCommandLine(int argc, char** argv, const CommandLineSyntax& syntax) {
    QCommandLineParser parser;
    parser.setApplicationDescription(fromUtf8(syntax.description));
    // Not addHelpOption(): it would offer Qt's own options too, which this program does not take.
    const QCommandLineOption help({"h", "help"}, QString::fromLatin1(command_line::HelpDescription));
    const QCommandLineOption version({"v", "version"}, QString::fromLatin1(command_line::VersionDescription));
    parser.addOption(help);
    parser.addOption(version);
    for (const CommandLineOption& option : syntax.options)
        parser.addOption(QCommandLineOption(fromUtf8(option.name), fromUtf8(option.description)));
    const QString argument = fromUtf8(syntax.argument);
    parser.addPositionalArgument(argument, fromUtf8(syntax.argumentDescription), '[' + argument + ']');

    QStringList arguments;
    for (int index = 0; index < argc; ++index) arguments << QFile::decodeName(argv[index]);
    CommandLine commandLine;
    commandLine.program = syntax.program;
    if (!parser.parse(arguments)) {
        commandLine.error = parser.errorText().toStdString();
        return commandLine;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1) {
        commandLine.error = command_line::tooManyArguments(syntax, static_cast<std::size_t>(positional.size()));
        return commandLine;
    }
    if (parser.isSet(help)) {
        // Qt's own usage line names the program only once an application object exists.
        QString text = parser.helpText();
        text.remove(0, text.indexOf('\n'));
        commandLine.answer = command_line::usageLine(syntax) + text.toStdString();
    } else if (parser.isSet(version)) {
        commandLine.answer = command_line::versionText(syntax);
    }
    for (const CommandLineOption& option : syntax.options)
        if (parser.isSet(fromUtf8(option.name))) commandLine.options.emplace_back(option.name);
    if (!positional.isEmpty()) commandLine.argument = fileName(positional.front());
    return commandLine;
}

void ShowUsage(std::string_view text) { write(stdout, text); }

void ShowUsageError(std::string_view text) {
    write(stderr, text);
    if (QCoreApplication::instance()) showModalBox(QMessageBox::Critical, text);
}

}  // namespace ui
