// SPDX-License-Identifier: MIT
// The library's benchmarks in one program.
//
// Run without arguments it runs itself in child processes: once with "TEMP"
// unset (no log) for every benchmark, and once with "TEMP" set to a private
// directory (log on) for the parse benchmarks, since the log is opened once
// when the library is loaded; then the parse benchmarks once more each way.
// It then prints, per command of the bundled sample, the costs side by side
// and the ratios the library is held to. Google Benchmark flags
// (--benchmark_filter=...) pass through to every run; a path argument names
// another sample text.
#include <benchmark/benchmark.h>
#include <brivane/Brivane.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSupport.h"

namespace brivane_bench {
// Reader/Whole/... and Reader/Bytes/...: the stream reader fed the sample and
// 4 MiB of unclosed openings at once and a byte at a time (ReaderBenchmarks.cpp).
void RegisterReader(const std::vector<SampleCommand>& sample);
}  // namespace brivane_bench

namespace {

namespace fs = std::filesystem;
using brivane_bench::SampleCommand;

const char kRoleVariable[] = "BRIVANE_BENCH_ROLE";
const char kResultsVariable[] = "BRIVANE_BENCH_RESULTS";

// Console output as usual (of a repeated benchmark only its best run, the
// "min" aggregate), and each run's time per iteration into the results file
// for the summary, which keeps the best of each benchmark's runs.
class ResultsReporter : public benchmark::ConsoleReporter {
 public:
  explicit ResultsReporter(std::FILE* file) : m_file(file) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> shown;
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Aggregate ? run.aggregate_name == "min" : run.repetitions <= 1)
        shown.push_back(run);
    if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      const double n = static_cast<double>(run.iterations);
      // The argument, when there is one, tells the sizes of one input apart.
      const std::string name =
          run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
      std::fprintf(m_file, "run %s %.3f %.3f\n", name.c_str(), run.real_accumulated_time * 1e9 / n,
                   run.cpu_accumulated_time * 1e9 / n);
    }
    std::fflush(m_file);
  }

 private:
  std::FILE* m_file;
};

int RunChild(int argc, char** argv, const std::string& role) {
  benchmark::Initialize(&argc, argv);
  const std::string samplePath = argc > 1 ? argv[1] : BRIVANE_BENCH_SAMPLE;
  const std::vector<SampleCommand> sample = brivane_bench::LoadSample(samplePath);
  if (sample.empty()) {
    std::fprintf(stderr, "no commands in %s\n", samplePath.c_str());
    return 1;
  }
  const char* resultsPath = std::getenv(kResultsVariable);
  std::FILE* results = std::fopen(resultsPath ? resultsPath : "/dev/null", "a");
  if (!results) return 1;

  brivane_bench::RegisterParse(sample);
  if (role == "plain") {
    brivane_bench::RegisterFieldsAndPeers(sample, results);
    brivane_bench::RegisterHostile();
    brivane_bench::RegisterCInterface(sample);
    brivane_bench::RegisterReader(sample);
    brivane_bench::ReportMemory(sample, results);
  }
  ResultsReporter reporter(results);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::fclose(results);
  return 0;
}

// Runs this program again with `role` and "TEMP" as given (unset when empty).
bool Spawn(char** argv, const std::string& role, const std::string& temp,
           const std::string& results) {
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    setenv(kRoleVariable, role.c_str(), 1);
    setenv(kResultsVariable, results.c_str(), 1);
    if (temp.empty())
      unsetenv("TEMP");
    else
      setenv("TEMP", temp.c_str(), 1);
    execv("/proc/self/exe", argv);
    std::perror("execv");
    _exit(127);
  }
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

typedef std::map<std::string, double> Times;  // benchmark name -> best CPU ns per iteration

// Also reads "fix" lines, as fixbytes/<command>.
Times ReadTimes(const std::string& path, std::vector<std::string>& memory) {
  Times times;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string kind, name;
    double real = 0, cpu = 0;
    fields >> kind;
    if (kind == "run" && fields >> name >> real >> cpu) {
      auto it = times.find(name);
      if (it == times.end() || cpu < it->second) times[name] = cpu;
    }
    if (kind == "mem") memory.push_back(line.substr(4));
    if (kind == "fix" && fields >> name >> real) times["fixbytes/" + name] = real;
  }
  return times;
}

double Get(const Times& times, const std::string& name) {
  auto it = times.find(name);
  return it == times.end() ? NAN : it->second;
}

std::string Cell(double value, const char* format = "%.0f") {
  if (std::isnan(value)) return "-";
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// One parse and one field read through the C interface against C++.
void PrintCInterface(const std::vector<SampleCommand>& sample, const Times& plain) {
  double sumC = 0, sumCpp = 0, worst = NAN;
  for (const SampleCommand& c : sample) {
    const double inC = Get(plain, "CParse/" + c.name), inCpp = Get(plain, "CppParse/" + c.name);
    sumC += inC, sumCpp += inCpp;
    worst = std::fmax(worst, inC / inCpp);
  }
  std::printf(
      "  C interface: brv_parse + brv_get + free %s ns, C++ %s ns over the sample: "
      "%s  [%s]\n",
      Cell(sumC).c_str(), Cell(sumCpp).c_str(), Cell(sumC / sumCpp, "%.2f").c_str(),
      Cell(worst, "%.2f").c_str());
}

// The stream reader fed a byte at a time against one feed of the whole.
void PrintReader(const Times& plain) {
  std::printf("  stream reader, one-byte feeds / one feed (at most 3):");
  for (const std::string text : {"sample", "unclosed"})
    std::printf(
        " %s %s", text.c_str(),
        Cell(Get(plain, "Reader/Bytes/" + text) / Get(plain, "Reader/Whole/" + text), "%.2f")
            .c_str());
  std::printf("\n");
}

// Each adversarial input's cost per byte at 4 MiB against 64 KiB: it must
// grow linearly with its size.
void PrintHostile(const Times& plain) {
  std::printf("  hostile input per byte, 4 MiB / 64 KiB (at most 2):");
  for (const char* input : {"UnclosedTags", "ManyKeys", "NestedTags"}) {
    const std::string name = std::string("Hostile/") + input;
    const double large = Get(plain, name + "/4194304"), small = Get(plain, name + "/65536");
    std::printf(" %s %s", input, Cell(large / small / 64, "%.2f").c_str());
  }
  std::printf("\n");
}

void PrintSummary(const std::vector<SampleCommand>& sample, const Times& plain, const Times& logged,
                  const std::vector<std::string>& memory) {
  std::printf("\nPer command (CPU ns per command; ns/B per byte of its text):\n");
  const char* row = "%-26s %5s %6s %8s %6s %8s %6s %8s %6s %8s %5s %8s %6s %7s\n";
  std::printf(row, "command", "bytes", "fields", "parse", "ns/B", "logged", "ratio", "read",
              "ratio", "build", "FIX", "QuickFIX", "ratio", "memchr");
  std::printf(row, "", "", "", "log off", "", "log on", "on/off", "getters", "/parse", "", "bytes",
              "parse", "/QFIX", "floor");
  double sumParse = 0, sumLogged = 0, sumRead = 0, sumBuild = 0, sumFix = 0, sumBytes = 0,
         sumFixBytes = 0;
  double worstLog = NAN, worstRead = NAN, worstBuild = NAN, worstFix = NAN;  // fmax skips NaN
  for (const SampleCommand& c : sample) {
    const double parse = Get(plain, "Parse/" + c.name), on = Get(logged, "Parse/" + c.name);
    const double read = Get(plain, "Read/" + c.name), build = Get(plain, "Build/" + c.name);
    const double fix = Get(plain, "QuickFIX/" + c.name), floor = Get(plain, "memchr/" + c.name);
    const double bytes = static_cast<double>(c.text.size()),
                 fixBytes = Get(plain, "fixbytes/" + c.name);
    std::printf(row, c.name.c_str(), Cell(bytes).c_str(), Cell(c.fields).c_str(),
                Cell(parse).c_str(), Cell(parse / bytes, "%.2f").c_str(), Cell(on).c_str(),
                Cell(on / parse, "%.2f").c_str(), Cell(read).c_str(),
                Cell(read / parse, "%.2f").c_str(), Cell(build).c_str(), Cell(fixBytes).c_str(),
                Cell(fix).c_str(), Cell(parse / fix, "%.2f").c_str(), Cell(floor).c_str());
    sumParse += parse, sumLogged += on, sumRead += read, sumBuild += build, sumFix += fix,
        sumBytes += bytes;
    sumFixBytes += fixBytes;
    worstLog = std::fmax(worstLog, on / parse);
    worstRead = std::fmax(worstRead, read / parse);
    worstBuild = std::fmax(worstBuild, build / parse);
    worstFix = std::fmax(worstFix, parse / fix);
  }
  std::printf(row, "all (sum)", Cell(sumBytes).c_str(), "", Cell(sumParse).c_str(),
              Cell(sumParse / sumBytes, "%.2f").c_str(), Cell(sumLogged).c_str(),
              Cell(sumLogged / sumParse, "%.2f").c_str(), Cell(sumRead).c_str(),
              Cell(sumRead / sumParse, "%.2f").c_str(), Cell(sumBuild).c_str(),
              Cell(sumFixBytes).c_str(), Cell(sumFix).c_str(),
              Cell(sumParse / sumFix, "%.2f").c_str(), "");

  std::printf("\nTargets (sums over the sample; worst single command in brackets):\n");
  std::printf("  parse+delete / QuickFIX parse     %s  [%s]  (at most 0.30, worst 0.5; aim 0.20)\n",
              Cell(sumParse / sumFix, "%.2f").c_str(), Cell(worstFix, "%.2f").c_str());
  std::printf("  typed read of all fields / parse  %s  [%s]  (at most 1.0)\n",
              Cell(sumRead / sumParse, "%.2f").c_str(), Cell(worstRead, "%.2f").c_str());
  std::printf("  build by putters + SaveMem / parse %s  [%s]  (at most 1.5)\n",
              Cell(sumBuild / sumParse, "%.2f").c_str(), Cell(worstBuild, "%.2f").c_str());
  std::printf("  parse log on / log off            %s  [%s]  (at most 1.5)\n",
              Cell(sumLogged / sumParse, "%.2f").c_str(), Cell(worstLog, "%.2f").c_str());
  PrintHostile(plain);
  std::printf("  whole sample walk: %s ns log off, %s ns log on\n",
              Cell(Get(plain, "Parse/sample")).c_str(), Cell(Get(logged, "Parse/sample")).c_str());
  PrintCInterface(sample, plain);
  PrintReader(plain);
  std::printf("\nMemory (many live commands; target: at most 1024 bytes beyond the pairs):\n");
  for (const std::string& line : memory) std::printf("  %s\n", line.c_str());
}

int RunParent(int argc, char** argv) {
  char pattern[] = "/tmp/brivane-bench-XXXXXX";
  if (!mkdtemp(pattern)) {
    std::perror("mkdtemp");
    return 1;
  }
  const fs::path dir(pattern);
  const fs::path logDir = dir / "log";
  fs::create_directory(logDir);
  const std::string plainResults = (dir / "plain.txt").string(),
                    loggedResults = (dir / "logged.txt").string();

  std::printf("=== Log off (TEMP unset): every benchmark ===\n");
  bool plainOk = Spawn(argv, "plain", "", plainResults);
  std::printf("\n=== Log on (TEMP=%s): the parse benchmarks ===\n", logDir.c_str());
  bool loggedOk = Spawn(argv, "logged", logDir.string(), loggedResults);
  // A second round of both, so that neither side's best runs come from one
  // stretch of time alone; the summary takes the best of the two.
  std::printf("\n=== Log off again: the parse benchmarks ===\n");
  plainOk = Spawn(argv, "plain-parse", "", plainResults) && plainOk;
  std::printf("\n=== Log on again: the parse benchmarks ===\n");
  loggedOk = Spawn(argv, "logged", logDir.string(), loggedResults) && loggedOk;
  bool logWritten = false;
  for (const auto& entry : fs::directory_iterator(logDir))
    logWritten = logWritten || entry.file_size() > 0;
  if (!logWritten) std::printf("warning: the logged run wrote no log file\n");

  std::vector<std::string> memory, unused;
  const Times plain = ReadTimes(plainResults, memory);
  const Times logged = ReadTimes(loggedResults, unused);
  const std::string samplePath =
      argc > 1 && argv[argc - 1][0] != '-' ? argv[argc - 1] : BRIVANE_BENCH_SAMPLE;
  PrintSummary(brivane_bench::LoadSample(samplePath), plain, logged, memory);
  fs::remove_all(dir);
  return plainOk && loggedOk ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const char* role = std::getenv(kRoleVariable);
  if (role && *role) return RunChild(argc, argv, role);
  return RunParent(argc, argv);
}
