#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// Writes files atomically (WriteFileAtomically) on a worker thread of its own, so that a frame
// that saves pays for turning its data into text and not for the disk. Writes run in the order
// they were queued; a write queued for a path whose earlier write has not started yet replaces
// that one in its place (a burst of saves of one file writes the newest text once).
//
// Builds without worker threads (the browser's), and processes that asked for none
// (SetBackgroundWritesAllowed(false): a process that forks copies of itself, which would have
// no writer thread), write at once on the calling thread instead.
//
// Failures are kept for the owner to report on its own thread (TakeFailures). Destroying the
// writer waits for every queued write.
class AsyncFileWriter {
 public:
  struct Failure {
    std::string path;
    std::string error;
  };

  AsyncFileWriter() = default;
  ~AsyncFileWriter();
  AsyncFileWriter(const AsyncFileWriter&) = delete;
  AsyncFileWriter& operator=(const AsyncFileWriter&) = delete;

  // Queues a write of `contents` to `path`.
  void Write(std::string path, std::string contents);
  // Waits until every write queued so far is on disk (or has failed).
  void Flush();
  // The failures since the last call, oldest first.
  std::vector<Failure> TakeFailures();
  // Writes completed so far (for tests and benchmarks).
  std::uint64_t Completed() const;

  // Whether writers of this process may start their thread; true unless a process turns it off
  // before any writer is used.
  static void SetBackgroundWritesAllowed(bool allowed);
  static bool BackgroundWritesAllowed();

 private:
  struct Job {
    std::string path;
    std::string contents;
  };

  void Run();
  void WriteNow(const Job& job);

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> queue_;
  std::vector<Failure> failures_;
  bool busy_ = false;  // the worker is writing a job taken off the queue
  bool stop_ = false;
  std::uint64_t completed_ = 0;
  std::thread worker_;
};

}  // namespace engine
