// The test's process runner on Windows: CreateProcess with the child's standard output and error
// on pipes, and an environment block of the test's own with the extra settings over it.
#include "process.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstring>

namespace {

HANDLE AsHandle(std::intptr_t h) {
  return reinterpret_cast<HANDLE>(h);
}

// One argument as the C runtime's command-line parser reads it back.
std::string Quoted(const std::string& arg) {
  if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) {
    return arg;
  }
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, '\\');
  return quoted + "\"";
}

// A program's text output on Windows ends its lines with CR LF; the tests expect LF, as
// elsewhere. A CR left at the end of a read waits for its LF in the next one.
void AppendText(std::string& into, const char* text, std::size_t n) {
  into.append(text, n);
  std::size_t to = 0;
  for (std::size_t from = 0; from < into.size(); ++from) {
    if (!(into[from] == '\r' && from + 1 < into.size() && into[from + 1] == '\n')) {
      into[to++] = into[from];
    }
  }
  into.resize(to);
}

std::string NameOf(const std::string& setting) {
  return setting.substr(0, setting.find('=', 1));  // "=C:=C:\..." names start with '='
}

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && _strnicmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// The test's environment with the settings over it: NAME=value strings, each ended by a zero,
// and a zero after the last.
std::string Block(const std::vector<std::string>& settings) {
  std::vector<std::string> all;
  char* const own = GetEnvironmentStringsA();
  for (const char* s = own; *s != '\0'; s += std::strlen(s) + 1) {
    all.push_back(s);
  }
  FreeEnvironmentStringsA(own);
  for (const std::string& setting : settings) {
    const std::string name = NameOf(setting);
    for (auto it = all.begin(); it != all.end();) {
      it = SameName(NameOf(*it), name) ? all.erase(it) : it + 1;
    }
    all.push_back(setting);
  }
  std::string block;
  for (const std::string& s : all) {
    block += s;
    block += '\0';
  }
  return block + '\0';
}

}  // namespace

Child Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, bool) {
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE outRead, outWrite, errRead, errWrite;
  EXPECT_TRUE(CreatePipe(&outRead, &outWrite, &inherit, 0));
  EXPECT_TRUE(CreatePipe(&errRead, &errWrite, &inherit, 0));
  SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);

  // A start-up failure's message box would wait for a click: its text goes to standard error.
  std::vector<std::string> settings = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                                       "BUBBLEGRID_NO_MESSAGE_BOX=1"};
  settings.insert(settings.end(), env.begin(), env.end());
  std::string block = Block(settings);
  std::string line;
  for (const std::string& a : args) {
    line += (line.empty() ? "" : " ") + Quoted(a);
  }
  STARTUPINFOA start;
  std::memset(&start, 0, sizeof start);
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  start.hStdOutput = outWrite;
  start.hStdError = errWrite;
  PROCESS_INFORMATION started;
  std::memset(&started, 0, sizeof started);
  const BOOL ok = CreateProcessA(args[0].c_str(), &line[0], nullptr, nullptr, TRUE, 0,
                                 &block[0], nullptr, &start, &started);
  EXPECT_TRUE(ok) << "CreateProcess " << args[0] << ": error " << GetLastError();
  CloseHandle(outWrite);
  CloseHandle(errWrite);
  if (!ok) {
    CloseHandle(outRead);
    CloseHandle(errRead);
    return Child{0, -1, -1, Outcome{"", "", 127}};
  }
  CloseHandle(started.hThread);
  return Child{reinterpret_cast<std::intptr_t>(started.hProcess),
               reinterpret_cast<std::intptr_t>(outRead), reinterpret_cast<std::intptr_t>(errRead),
               Outcome{"", "", -1}};
}

bool ReadUntil(Child& child, const std::string& text, int waitMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  std::intptr_t* const pipeOf[2] = {&child.out, &child.err};
  std::string* const into[2] = {&child.seen.out, &child.seen.err};
  for (;;) {
    if (!text.empty() && child.seen.out.find(text) != std::string::npos) {
      return true;
    }
    if (child.out == -1 && child.err == -1) {
      return text.empty();
    }
    if (std::chrono::steady_clock::now() >= until) {
      return false;
    }
    // Anonymous pipes cannot be waited on: each is looked into, and the loop naps when both
    // are empty.
    bool read = false;
    for (int i = 0; i < 2; ++i) {
      if (*pipeOf[i] == -1) {
        continue;
      }
      DWORD ready = 0;
      char buffer[512];
      DWORD n = 0;
      if (!PeekNamedPipe(AsHandle(*pipeOf[i]), nullptr, 0, nullptr, &ready, nullptr)) {
        CloseHandle(AsHandle(*pipeOf[i]));  // the child's end is closed
        *pipeOf[i] = -1;
      } else if (ready > 0 &&
                 ReadFile(AsHandle(*pipeOf[i]), buffer, sizeof buffer, &n, nullptr) && n > 0) {
        AppendText(*into[i], buffer, n);
        read = true;
      }
    }
    if (!read) {
      Sleep(5);
    }
  }
}

Outcome Finish(Child& child, int waitMs) {
  if (child.process == 0) {
    return child.seen;  // it never started
  }
  const bool ended = ReadUntil(child, "", waitMs);
  const HANDLE process = AsHandle(child.process);
  if (!ended) {
    TerminateProcess(process, 255);
  }
  WaitForSingleObject(process, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  CloseHandle(process);
  for (std::intptr_t* h : {&child.out, &child.err}) {
    if (*h != -1) {
      CloseHandle(AsHandle(*h));
      *h = -1;
    }
  }
  child.seen.status = !ended ? -2 : static_cast<int>(code);
  return child.seen;
}
