#pragma once
// Headless Chromium for tests that look at pages the way a browser does.

#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_folder.h"

namespace velmo::test {

// The DOM of the page after its scripts have run (up to a few seconds of virtual time).
inline ProgramRun chromiumDumpDom(const std::string& url, const std::vector<std::string>& extraArgs = {}) {
    TempFolder profile;
    std::vector<std::string> args = {"--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                                     "--user-data-dir=" + profile.path(), "--virtual-time-budget=5000"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    args.push_back("--dump-dom");
    args.push_back(url);
    return runProgram("/usr/bin/chromium", args);
}

// Loads a page of a folder in a frame, beside it, and reports what a reader would meet there:
// "DONE <pictures> <links>", then a line per picture ("SHOWN src" or "MISSING src"), a line per link
// target ("OK", "EMPTY" or "BROKEN" and the address) and the page's text after "TEXT ".
inline std::string pageCheckReport(const TempFolder& dir, const std::string& folder, const std::string& page) {
    std::string checker = R"(<html><body><iframe id=f src="PAGE"></iframe><pre id=out>PENDING</pre>
<script>
const frame = document.getElementById('f');
function check(href) {
  return new Promise(resolve => {
    const x = new XMLHttpRequest();
    x.onload = () => resolve((x.responseText.length > 0 ? 'OK ' : 'EMPTY ') + href);
    x.onerror = () => resolve('BROKEN ' + href);
    x.open('GET', href);
    x.send();
  });
}
frame.onload = async () => {
  const doc = frame.contentDocument;
  const pictures = [...doc.images].map(i => (i.complete && i.naturalWidth > 0 ? 'SHOWN ' : 'MISSING ') + i.src);
  const links = await Promise.all([...doc.querySelectorAll('a[href]')].map(a => check(a.href)));
  document.getElementById('out').textContent =
      'DONE ' + pictures.length + ' ' + links.length + '\n' + pictures.concat(links).join('\n') + '\nTEXT ' + doc.body.innerText;
};
</script></body></html>)";
    checker.replace(checker.find("PAGE"), 4, page);
    const std::string harness = dir.write(folder + "/pagecheck.html", checker);
    const ProgramRun browser = chromiumDumpDom("file://" + harness, {"--allow-file-access-from-files"});
    const std::size_t start = browser.out.find("<pre id=\"out\">");
    if (browser.exitCode != 0 || start == std::string::npos) return "NO REPORT " + browser.err + browser.out;
    return browser.out.substr(start, browser.out.find("</pre>", start) - start);
}

}  // namespace velmo::test
