#pragma once
// Every window of the program and every copy of the roster's data kept
// beyond one command, beside the stamp of that data (data_stamp.h): what
// each depends on, how it is opened, and how it meets a change that another
// window makes while it is open. A window class or module state that is not
// on this list fails a test, so that the next one is not forgotten. A window
// that follows is told only while it is open (common::DataFollower), puts
// back after a read again only what the user typed, and takes its own
// writes as its own (common::DataRead::ownWrite), never as a change.

#include <span>
#include <string_view>

#include "common/data_changes.h"

namespace common {

// How an entry is opened, which decides what another window can change
// while it is open.
enum class Opened {
  Modeless,   // stays open beside the control window and every other window
  Settings,   // the control window waits, disabled, until it closes: only
              // the windows already open beside it (the roster window, the
              // stored-months window, the candidate list) can change data
  Modal,      // modal over every other window while it is open
  DuringRun,  // shown by a run or a command and gone when it ends
  Part,       // a panel, page, tab or model of the entry named in `owner`
  State,      // module state of a subsystem
};

// How it meets a change of what it depends on.
enum class Meets {
  Follows,     // reads again, or moves its numbers and IDs through the moves
  Refuses,     // follows while it holds nothing typed; with the user's
               // typing, its write checks the stamp and refuses, naming
               // what changed and what to do, writing nothing
  Closes,      // closes
  Modal,       // nothing can change while it is open
  OneCommand,  // holds nothing of the roster's data beyond one command
  WithOwner,   // meets every change with the entry it is part of
};

// How it meets a read of the data layer that failed while it read.
enum class OnFailedRead {
  Unsaid,         // not said: the list's test refuses such an entry
  ReadsNothing,   // reads nothing of the roster's data
  FromPeriod,     // works from the period state and the roster in memory,
                  // which a failed load puts back as they were
  KeepsState,     // a load that fails puts back what it had, says what it
                  // could not read, and the roster's store is refused until
                  // a load of the whole period succeeds
  DoesNotOpen,    // says what it could not read and does not open, or closes
  WritesNothing,  // says once what it could not read, shows what it could,
                  // and writes nothing from it by any way out
  WithOwner,      // as the entry it is part of
};

struct KeptCopy {
  std::u16string_view name;  // the class or struct as the code names it
  Opened opened;
  unsigned dependsOn;  // common::DataChange bits
  Meets meets;
  std::u16string_view owner;  // Part: the entry it belongs to
  const char* how;            // what it does at a change, in a line or two
  OnFailedRead failedRead;
  const char* failedHow;  // what it does after a failed read, where the kind
                          // does not say it all
};

std::span<const KeptCopy> KeptCopies();
// The entry of `name`, or nullptr.
const KeptCopy* FindKeptCopy(std::u16string_view name);

}  // namespace common
