#pragma once

// The toolkit stamps its X requests that need a time, such as taking the
// clipboard, with the time of the last X event it handled. The server
// refuses the clipboard to a request older than another program's copy, so
// a copy made elsewhere after that event cannot be taken over.
namespace OvToolkitServerTime {

// Brings that time up to the server's present: a property change on a
// window of the toolkit's comes back as an event carrying the server's
// time, which the toolkit takes as its own. Handles no user input meanwhile.
// False where there is no X server or it did not answer in time.
bool catchUp();

} // namespace OvToolkitServerTime
