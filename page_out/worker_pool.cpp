/*
 * Runs numbered tasks on threads that sleep until a batch is posted. start() sets the counters
 * under the mutex; a worker claims the next number under it, then runs the task with it released.
 * A batch is over once next_ has reached count_ and running_ is zero: the first alone is not
 * enough, since the last number is claimed before its task ends.
 */
#include "page_out/worker_pool.h"

#include <algorithm>

namespace page_out {

namespace {
constexpr std::int32_t kMaxThreads = 256;
}

std::int32_t pool_threads(std::int32_t wanted) {
  if (wanted > 0) return std::min(wanted, kMaxThreads);
  const auto cores = static_cast<std::int32_t>(std::thread::hardware_concurrency());
  // hardware_concurrency() may return 0 when the count is unknown; the clamp makes that one
  // thread.
  return std::clamp(cores, 1, kMaxThreads);
}

WorkerPool::WorkerPool(std::int32_t threads) {
  const std::int32_t n = std::clamp(threads, 1, kMaxThreads);
  threads_.reserve(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) threads_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return next_ >= count_ && running_ == 0; });
  stop_ = true;
  lock.unlock();
  wake_.notify_all();
  // The mutex must be free here: a worker needs it to see stop_ and return.
  threads_.clear();  // joins
}

void WorkerPool::start(std::int32_t count, std::function<void(std::int32_t)> task) {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return next_ >= count_ && running_ == 0; });
  task_ = std::move(task);
  count_ = std::max(count, 0);
  next_ = 0;
  // An exception that no wait() collected is dropped here.
  error_ = nullptr;
  lock.unlock();
  wake_.notify_all();
}

void WorkerPool::wait() {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return next_ >= count_ && running_ == 0; });
  if (error_) {
    auto e = error_;
    error_ = nullptr;
    std::rethrow_exception(e);
  }
}

void WorkerPool::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || next_ < count_; });
    if (stop_) return;
    const std::int32_t i = next_++;
    ++running_;
    lock.unlock();
    try {
      task_(i);
    } catch (...) {
      lock.lock();
      if (!error_) error_ = std::current_exception();
      // The rest of the batch is not started.
      next_ = count_;
      lock.unlock();
    }
    lock.lock();
    --running_;
    if (next_ >= count_ && running_ == 0) done_.notify_all();
  }
}

}  // namespace page_out
