// A fixed set of threads that run numbered tasks: the raster writers draw and code their bands
// on it. Tasks of one batch run in any order and on any thread; a task that throws has its
// exception handed on by wait().
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace page_out {

class WorkerPool {
 public:
  // At least one thread.
  explicit WorkerPool(std::int32_t threads);
  // Waits for the batch under way, then ends the threads.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  std::int32_t size() const { return static_cast<std::int32_t>(threads_.size()); }

  // Starts task(0) .. task(count - 1) and returns at once; the caller may work meanwhile. One
  // batch at a time: start waits for the one before.
  void start(std::int32_t count, std::function<void(std::int32_t)> task);
  // Blocks until the batch is done; rethrows the first exception a task threw.
  void wait();
  void run(std::int32_t count, std::function<void(std::int32_t)> task) {
    start(count, std::move(task));
    wait();
  }

 private:
  void work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::function<void(std::int32_t)> task_;
  std::int32_t count_ = 0;
  std::int32_t next_ = 0;
  std::int32_t running_ = 0;
  bool stop_ = false;
  std::exception_ptr error_;
  std::vector<std::jthread> threads_;
};

// Threads for a run: `wanted` when it is positive, otherwise one per core.
std::int32_t pool_threads(std::int32_t wanted);

}  // namespace page_out
