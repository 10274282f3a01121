// The console's kept records, oldest first, in blocks of fixed size. A full block never
// changes again and every block is shared by reference, so a save takes a snapshot of a
// million lines by copying a few hundred pointers while the trace goes on.
#ifndef BRELVIK_CONSOLE_CONSOLESTORE_H
#define BRELVIK_CONSOLE_CONSOLESTORE_H

#include "console/consolerecord.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

struct ConsoleBlock
{
    static constexpr size_t kLines = 4096;
    ConsoleRecord lines[kLines];
};

// The records a store held when the snapshot was taken; later appends, drops and clears of
// the store do not reach it. Readable on any thread: the records it covers are never written
// again.
class ConsoleSnapshot
{
public:
    size_t size() const { return count; }
    const ConsoleRecord& operator[](size_t i) const
    {
        const size_t at = head + i;
        return blocks[at / ConsoleBlock::kLines]->lines[at % ConsoleBlock::kLines];
    }

private:
    friend class ConsoleStore;
    std::vector<std::shared_ptr<const ConsoleBlock>> blocks;
    size_t head = 0;
    size_t count = 0;
};

class ConsoleStore
{
public:
    size_t size() const { return count; }
    const ConsoleRecord& operator[](size_t i) const
    {
        const size_t at = head + i;
        return blocks[at / ConsoleBlock::kLines]->lines[at % ConsoleBlock::kLines];
    }
    void append(ConsoleRecord record);
    // Forgets the oldest record.
    void dropOldest();
    void clear();
    // In time proportional to the number of blocks, not of records.
    ConsoleSnapshot snapshot() const;

private:
    // Only the last block is written, and only past the records already in it; a snapshot
    // reads the records before that point.
    std::deque<std::shared_ptr<ConsoleBlock>> blocks;
    size_t head = 0;     // records dropped from the first block
    size_t tailFill = 0; // records written into the last block
    size_t count = 0;
};

#endif
