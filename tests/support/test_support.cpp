#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test_support {

std::string FakeConverterPath() {
    return FAKE_CONVERTER_PATH;
}

void SetFakeConverterKnobs(const QStringList& knobs) {
    for (const QString& knob : knobs) {
        const qsizetype equals = knob.indexOf(QLatin1Char('='));
        qputenv(knob.left(equals).toLatin1().constData(), knob.mid(equals + 1).toUtf8());
    }
}

void ClearFakeConverterKnobs() {
    // Names are gathered first and unset afterwards, since unsetenv changes the environ array that
    // the loop walks.
    std::vector<std::string> names;
    for (char** variable = environ; *variable; ++variable) {
        const std::string entry = *variable;
        if (entry.rfind("FAKE_", 0) == 0)
            names.push_back(entry.substr(0, entry.find('=')));
    }
    for (const std::string& name : names)
        ::unsetenv(name.c_str());
}

namespace {

bool IsLocaleVariable(const std::string& entry) {
    return entry.rfind("LANG=", 0) == 0 || entry.rfind("LANGUAGE=", 0) == 0 ||
           entry.rfind("LC_", 0) == 0;
}

// Unsets every locale variable, and returns them as they were.
QStringList TakeLocaleVariables() {
    QStringList found;
    for (char** variable = environ; *variable; ++variable) {
        if (IsLocaleVariable(*variable))
            found << QString::fromLocal8Bit(*variable);
    }
    for (const QString& entry : found)
        qunsetenv(entry.left(entry.indexOf('=')).toLocal8Bit().constData());
    return found;
}

void SetVariables(const QStringList& entries) {
    for (const QString& entry : entries) {
        const qsizetype equals = entry.indexOf('=');
        qputenv(entry.left(equals).toLocal8Bit().constData(), entry.mid(equals + 1).toLocal8Bit());
    }
}

} // namespace

// found_ is taken before the given variables are set, so it holds only what the environment had
// before.
LocaleVariables::LocaleVariables(const QStringList& variables) : found_(TakeLocaleVariables()) {
    SetVariables(variables);
}

LocaleVariables::~LocaleVariables() {
    // Dropping every locale variable present now, including any that a test added, leaves exactly
    // found_ after the restore.
    TakeLocaleVariables();
    SetVariables(found_);
}

void AddHideRows() {
    QTest::addColumn<bool>("hide");
    QTest::newRow("hidden") << true;
    QTest::newRow("visible") << false;
}

bool Exists(const std::string& path) {
    struct stat status {};
    // lstat does not follow links, so a dangling link still counts.
    return ::lstat(path.c_str(), &status) == 0;
}

QStringList EntriesOf(const std::string& directory) {
    return QDir(QFile::decodeName(QByteArray::fromStdString(directory)))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                   QDir::Name);
}

int OpenDescriptorCount() {
    int count = 0;
    // The descriptor that the iteration itself holds open is counted too; it is there in every
    // call, so counts compare between calls.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

bool NoChildLeft() {
    errno = 0;
    // waitpid returns -1 with ECHILD only when there are no children. A child that has ended but
    // not been waited for is reaped by this call, and the result is then false.
    return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

TempExeDir::TempExeDir() {
    if (!dir_.isValid())
        qFatal("cannot make a temporary directory");
    app::testing::SetExeName(Dir() + "quillmere");
}

TempExeDir::~TempExeDir() {
    app::testing::SetExeName(std::string());
    // By bytes: QTemporaryDir can't remove names that are not valid UTF-8.
    std::error_code ignored;
    std::filesystem::remove_all(Dir(), ignored);
}

std::string TempExeDir::Dir() const {
    return QFile::encodeName(dir_.path()).toStdString() + "/";
}

void TempExeDir::InstallFakeConverter() const {
    // The entry under this name is removed first, since symlink fails when the name exists; a
    // second call thus replaces the link.
    const std::string link = Dir() + "pdf2djvu";
    ::unlink(link.c_str());
    if (::symlink(FakeConverterPath().c_str(), link.c_str()) != 0)
        qFatal("cannot link the stand-in converter");
}

bool TempExeDir::InstallRealConverter() const {
    const char* system = "/usr/bin/pdf2djvu";
    // When it is missing or not executable, no link is made.
    if (::access(system, X_OK) != 0)
        return false;
    const std::string link = Dir() + "pdf2djvu";
    ::unlink(link.c_str());
    return ::symlink(system, link.c_str()) == 0;
}

ScriptedBoxes::ScriptedBoxes() {
    app::testing::SetBoxHandler([this](const app::BoxRequest& request) {
        shown_.push_back(request);
        if (!answers_.empty()) {
            const int answer = answers_.front();
            answers_.pop_front();
            return answer;
        }
        // With no queued answer, a box with no buttons gets OK and any other box gets its first
        // button.
        return request.buttons.empty() ? int(app::ButtonOk) : int(request.buttons.front());
    });
}

ScriptedBoxes::~ScriptedBoxes() {
    app::testing::SetBoxHandler(nullptr);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out)
        qFatal("cannot write %s", path.c_str());
}

namespace {
QtMessageHandler previousHandler = nullptr;

void GuardHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Any message that mentions QObject::connect aborts, whatever its type; every other message
    // goes on to the handler installed before, when there was one.
    if (message.contains(QLatin1String("QObject::connect"))) {
        std::fprintf(stderr, "Broken signal connection: %s\n", qPrintable(message));
        std::abort();
    }
    if (previousHandler)
        previousHandler(type, context, message);
}
} // namespace

void InstallWarningGuard() {
    previousHandler = qInstallMessageHandler(GuardHandler);
}

} // namespace test_support
