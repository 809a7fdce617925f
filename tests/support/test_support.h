#pragma once

// What the tests share: a temporary executable's directory, scripted answers to modal boxes,
// and a main() that fails on broken signal connections.

#include "app/application.h"
#include "app/message_box.h"
#include "base/app_error.h"

#include <QTemporaryDir>
#include <QtTest>
#include <deque>
#include <string>
#include <vector>

namespace test_support {

// Path of the stand-in converter built with the tests.
std::string FakeConverterPath();

// Sets the stand-in converter's knobs (see fake_converter.cpp), given as "NAME=value".
void SetFakeConverterKnobs(const QStringList& knobs);
// Unsets every knob of the stand-in converter: each variable of the environment named FAKE_*.
void ClearFakeConverterKnobs();

// Adds the column "hide" with the rows "hidden" and "visible", for behaviours that must hold
// whether the converter runs hidden or shows its output.
void AddHideRows();

// Whether anything (a file, a directory, a link) stands at path.
bool Exists(const std::string& path);
// The names in a directory, hidden ones included, sorted.
QStringList EntriesOf(const std::string& directory);
// The number of descriptors that this process has open.
int OpenDescriptorCount();
// Whether this process has no child, running or waiting to be reaped.
bool NoChildLeft();

// Sets the locale variables of the environment (LANG, LANGUAGE and LC_*) to exactly the given
// ones ("NAME=value") for its lifetime, and restores those found on destruction. This process's
// own locale stays as it was set at its start.
class LocaleVariables {
public:
    explicit LocaleVariables(const QStringList& variables);
    ~LocaleVariables();
    LocaleVariables(const LocaleVariables&) = delete;
    LocaleVariables& operator=(const LocaleVariables&) = delete;

private:
    QStringList found_;
};

// A fresh directory that the program takes as its executable's directory for the fixture's
// lifetime. The settings file and the converter are looked for there.
class TempExeDir {
public:
    TempExeDir();
    ~TempExeDir();
    TempExeDir(const TempExeDir&) = delete;
    TempExeDir& operator=(const TempExeDir&) = delete;

    // The directory with its trailing "/".
    std::string Dir() const;
    // Places the stand-in converter in the directory under the name "pdf2djvu".
    void InstallFakeConverter() const;
    // Places the real pdf2djvu there; false when it is not installed.
    bool InstallRealConverter() const;

private:
    QTemporaryDir dir_;
};

// Answers every modal box without a person: records each request and answers from a queue
// (OK, or the box's first button, once the queue is empty). Restores real boxes on destruction.
class ScriptedBoxes {
public:
    ScriptedBoxes();
    ~ScriptedBoxes();
    ScriptedBoxes(const ScriptedBoxes&) = delete;
    ScriptedBoxes& operator=(const ScriptedBoxes&) = delete;

    void Answer(int button) { answers_.push_back(button); }
    const std::vector<app::BoxRequest>& Shown() const { return shown_; }
    void Clear() { shown_.clear(); }

private:
    std::deque<int> answers_;
    std::vector<app::BoxRequest> shown_;
};

// The message of the base::AppError that a call throws; empty when it throws none.
template <typename Call> QString AppErrorOf(Call call) {
    try {
        call();
    } catch (const base::AppError& error) {
        return QString::fromStdString(error.what());
    }
    return QString();
}

// Reads a whole file as bytes; empty when it cannot be read.
std::string ReadFile(const std::string& path);
// Writes bytes to a file; fails the process when it cannot.
void WriteFile(const std::string& path, const std::string& bytes);

// Makes every later "QObject::connect" warning abort the test run.
void InstallWarningGuard();

} // namespace test_support

// Like QTEST_MAIN, with the program's own application object and the warning guard.
#define QUILLMERE_TEST_MAIN(TestObject)                                                            \
    int main(int argc, char** argv) {                                                              \
        app::Application application(argc, argv);                                                  \
        test_support::InstallWarningGuard();                                                       \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
