/*
 * Hands file writes from the calling thread to one worker through a queue guarded by mutex_. Write
 * queues or replaces a job and starts the worker on first use; Run takes jobs from the front and
 * passes them to WriteNow, which also serves the direct path without a thread. wake_ tells the
 * worker of jobs or of stopping, and idle_ tells Flush that nothing is queued or being written.
 */
#include "engine/AsyncFileWriter.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "engine/AtomicFile.h"
#include "engine/Threads.h"

namespace engine {

namespace {
std::atomic<bool> backgroundAllowed{true};
}  // namespace

void AsyncFileWriter::SetBackgroundWritesAllowed(bool allowed) { backgroundAllowed = allowed; }

bool AsyncFileWriter::BackgroundWritesAllowed() { return HasWorkerThreads && backgroundAllowed; }

AsyncFileWriter::~AsyncFileWriter() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void AsyncFileWriter::Write(std::string path, std::string contents) {
  if (!BackgroundWritesAllowed()) {
    WriteNow(Job{std::move(path), std::move(contents)});
    return;
  }
  {
    std::lock_guard lock(mutex_);
    auto queued = std::find_if(queue_.begin(), queue_.end(),
                               [&](const Job& job) { return job.path == path; });
    if (queued != queue_.end()) {
      // Only the contents change, so the job keeps its place in the order.
      queued->contents = std::move(contents);
    } else {
      queue_.push_back(Job{std::move(path), std::move(contents)});
    }
    if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

void AsyncFileWriter::Flush() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

std::vector<AsyncFileWriter::Failure> AsyncFileWriter::TakeFailures() {
  std::lock_guard lock(mutex_);
  return std::exchange(failures_, {});
}

std::uint64_t AsyncFileWriter::Completed() const {
  std::lock_guard lock(mutex_);
  return completed_;
}

void AsyncFileWriter::WriteNow(const Job& job) {
  std::string error;
  const bool written = WriteFileAtomically(job.path, job.contents, &error);
  // Locked only after the disk work, so a slow write does not block callers queuing more.
  std::lock_guard lock(mutex_);
  if (!written) failures_.push_back({job.path, error});
  ++completed_;
}

void AsyncFileWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, with everything written
    Job job = std::move(queue_.front());
    queue_.pop_front();
    // Set before the lock is released; otherwise Flush could see an empty queue and return while
    // this job is still being written.
    busy_ = true;
    // WriteNow takes mutex_ itself and would deadlock if it were still held here.
    lock.unlock();
    WriteNow(job);
    lock.lock();
    busy_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
}

}  // namespace engine
