// SPDX-License-Identifier: MIT
// The live subcommands run until the user interrupts them: SIGINT or
// SIGTERM then asks them to finish cleanly instead of killing the process.
#ifndef BRIVANE_CLI_INTERRUPT_H
#define BRIVANE_CLI_INTERRUPT_H

namespace brivane_cli {

// Catches SIGINT and SIGTERM from now on. Idempotent.
void CatchInterrupts();
// Whether SIGINT or SIGTERM has come since CatchInterrupts.
bool Interrupted();
// Sleeps up to `milliseconds`, less when an interrupt comes.
void PauseUnlessInterrupted(int milliseconds);

}  // namespace brivane_cli

#endif  // BRIVANE_CLI_INTERRUPT_H
