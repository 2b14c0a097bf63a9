#include "platform/system/program_end.h"

#include <cstring>

IoError::IoError(int code, std::string path, const std::string& what)
    : std::runtime_error(what), Code(code), Path(std::move(path)) {}

void ThrowIoError(int code, const std::string& path, const std::string& action,
                  const std::string& reason) {
  std::string why = !reason.empty() ? reason
                    : code == 100   ? "short read"
                    : code == 101   ? "short write"
                                    : std::strerror(code);
  throw IoError(code, path, "cannot " + action + " " + path + ": " + why);
}

void InstallExitStep(ExitChain& chain, std::function<void()> step) {
  chain.Steps.push_back(std::move(step));
}

std::vector<ExitStepFailure> RunExitChain(ExitChain& chain) {
  std::vector<ExitStepFailure> failures;
  while (!chain.Steps.empty()) {
    auto step = std::move(chain.Steps.back());
    chain.Steps.pop_back();
    try {
      step();
    } catch (const IoError& e) {
      failures.push_back({e.Code, e.what()});
    } catch (const ProgramEnd&) {
      // A step that ends the program again just hands on to the next one.
    } catch (const std::exception& e) {
      // Whatever failed, the older steps still save the record and write
      // the INFO file back.
      failures.push_back({0, e.what()});
    }
  }
  return failures;
}
