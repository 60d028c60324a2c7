#pragma once
// The scan runs as two stages: a reader thread opens the data files in
// order and splits their lines; the calling thread takes what it hands over,
// batch by batch in the same order, and does everything that depends on the
// record state: applying each line, matching, counting. Reading the lines
// into numbers depends on nothing but the line, and is shared: the applying
// stage reads a batch's chunks from the front as it reaches them, and the
// reader stage, whenever it has to wait for room, reads those of a waiting
// batch from the back. Nothing of the order changes, so the result is the
// line-by-line one.

#include "RecordLine.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace ScanPipeline {

// A batch is handed over once it holds this many items, or this much text,
// whichever comes first, so that memory stays the same however large the
// files are.
constexpr std::size_t kBatchLines = 256;
constexpr std::size_t kBatchBytes = std::size_t(1) << 18;
// Batches handed over and not yet taken.
constexpr std::size_t kBatchesInFlight = 3;
// The items of a batch are read into numbers in chunks of this many: small
// enough that the two stages meet near the middle of a batch, large enough
// that claiming one costs nothing beside reading it.
constexpr std::size_t kChunkItems = 64;
constexpr std::size_t kChunks = (kBatchLines + kChunkItems - 1) / kChunkItems;

// The start of a file, or one of its lines. Kept small: the two stages
// write and read items by turns, and what they pass is all the memory
// between them.
struct Item {
    enum Kind : uint8_t { File, Line } kind = Line;
    // File: whether its first line is the data file header, and its name's
    // place among the batch's names.
    bool dataFile = false;
    uint32_t name = 0;
    // Line: its text, in one of the batch's buffers.
    uint32_t length = 0;
    const char *text = nullptr;
};

struct Batch {
    // The reader's buffers the lines stand in, held until the batch is done
    // with, and how many bytes its lines take.
    std::vector<QByteArray> buffers;
    std::size_t textBytes = 0;
    std::vector<Item> items;
    // What was read of each line item, by the item's place.
    std::vector<M4Fairu::ParsedLine> parsed;
    std::vector<QString> names;
    std::size_t used = 0;
    // The reader has nothing more after this batch; when it stopped on an
    // error, its number (0 when all files were read).
    bool last = false;
    int failure = 0;

    Item &add()
    {
        if (used == items.size()) [[unlikely]] {
            items.emplace_back();
            parsed.emplace_back();
        }
        return items[used++];
    }
    void clear();
    QByteArrayView textOf(const Item &item) const
    {
        return QByteArrayView(item.text, item.length);
    }

    // Reading the lines into numbers, shared by the two stages. The reader
    // stage opens the claims before it hands the batch over.
    void openClaims();
    // The applying stage, before it applies chunk c (in order): its lines are
    // read here, or, when the reader stage has claimed them, waited for (and
    // read here after all when the reader stage failed on them).
    void readChunk(std::size_t c);
    // The reader stage: reads the last chunk nobody has claimed; false when
    // none is left.
    bool readChunkFromBack();

private:
    void readItems(std::size_t c);
    // The next chunk from the front (low half) and the end of the chunks not
    // claimed from the back (high half).
    std::atomic<uint64_t> claims_{0};
    // A chunk the reader stage claimed: still being read, read, or left to
    // the applying stage after a failure.
    enum : uint8_t { kClaimed, kRead, kLeft };
    std::array<std::atomic<uint8_t>, kChunks> chunk_{};
};

struct Options {
    std::size_t batchLines = kBatchLines; // at most kBatchLines
    // The longest record line: a test makes it short, to try lines far
    // longer than it without writing megabytes.
    qsizetype lineLimit = M4Fairu::kMaxRecordLine; // at most kMaxRecordLine
    // Called in the reader stage before each file is opened: lets a test
    // raise a failure there.
    std::function<void(const QString &name)> beforeFile;
};

// What a scan's pipeline did.
struct Stats {
    std::size_t largestBatch = 0; // the most items a batch ever held
};

// Hands batches from the reader stage to the applying stage.
class Pipe {
public:
    Pipe();
    std::unique_ptr<Batch> takeFree();
    // False when the applying stage has stopped (or stop was requested).
    bool put(std::stop_token stop, std::unique_ptr<Batch> batch);
    // The reader's last word: the batch it was filling (if any) and the error
    // that stopped it (0 for none). Allocates nothing.
    void finish(std::stop_token stop, std::unique_ptr<Batch> batch, int failure) noexcept;
    // The next batch, waiting for it (the one taken before goes back to be
    // filled again); after the last one, an empty batch marked last. Its
    // chunks are read with readChunk as they are applied.
    Batch &get();
    void stop();

private:
    bool waitForRoom(std::unique_lock<std::mutex> &lock, std::stop_token stop);
    // While the ring is full the applying stage has enough to do, and the
    // reader stage reads a chunk of a waiting batch, the newest first, from
    // its back; false when none is left to read.
    bool readWaitingChunk(std::unique_lock<std::mutex> &lock);

    std::mutex mutex_;
    std::condition_variable_any changed_;
    // Full batches in order, in a ring that never allocates.
    std::array<std::unique_ptr<Batch>, kBatchesInFlight> ring_;
    std::size_t head_ = 0, count_ = 0;
    std::vector<std::unique_ptr<Batch>> free_;
    std::unique_ptr<Batch> taken_;
    Batch end_;
    bool finished_ = false, stopped_ = false;
};

// The reader stage on its own thread, from construction on. Destroying it
// stops the stage and waits for its thread, on every path out of the scan.
class Reader {
public:
    Reader(const QString &folder, const QStringList &files, const Options &options);
    ~Reader();
    Reader(const Reader &) = delete;
    Reader &operator=(const Reader &) = delete;

    // The next batch in file order, valid until the next call.
    Batch &next();

private:
    Pipe pipe_;
    std::jthread thread_; // last: stopped and joined before the pipe goes
};

} // namespace ScanPipeline
