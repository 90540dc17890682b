#!/usr/bin/env python3
"""The rule scripts catch what they name: each violation below is planted in a copy of the tree
(src/ and scripts/), and the scripts must fail on it with the rule's name and the planted file.
A few look-alikes that break no rule (a rule word in a comment, a named lambda) must not fail."""
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parent.parent
AREA = "tables"

# check-rules.py: (file under src/<AREA>/, its text, the rule that must name it).
RULES = [
    ("relative_include.cpp", '#include "../sales/register_parts.h"\n', "layering"),
    ("area_include.h", '#include "sales/sales_records.h"\n', "layering"),
    ("climb_own_area.cpp", '#include "../tables/table_form_dialog.h"\n', "climb"),
    ("climb_ground.h", '#include "../ui/kit/widgets.h"\n', "climb"),
    ("climb_beside.cpp", '#include "./table_form_dialog.h"\n', "climb"),
    ("envelope_key.cpp", 'bool more(const Json &a) { return a["pagination"].is_object(); }\n', "envelope"),
    ("payload_of.cpp", 'const Json &p(const Json &a) { return ApiCall::payloadOf(a); }\n', "envelope"),
    ("payload_in.cpp", 'Json &p(Json &a) { return ApiCall::payloadIn(a); }\n', "envelope"),
    ("member_at.cpp", 'bool more(const Json &a) { return ApiCall::memberAt(a, "/pagination/has_next"); }\n',
     "envelope"),
    ("response_call.cpp", 'Json r(const ApiCall::WriteOutcome &o) { return o.response(); }\n', "envelope"),
    ("envelope_made.cpp", 'bool ok(const Json &x) { return Envelope(x).isSuccess(); }\n', "envelope"),
    ("read_envelope.cpp", 'QCoro::Task<Json> r() { co_return co_await ApiCall::readEnvelope(Verb::Get, "/x/"); }\n',
     "envelope"),
    ("private_include.cpp", '#include "core/private/envelope.h"\n', "envelope"),
    ("private_relative.h", '#include "../core/private/envelope.h"\n', "envelope"),
    ("ui_private_include.cpp", '#include "ui/private/kit_paint.h"\n', "layering"),
    ("ui_private_relative.h", '#include "../ui/private/kit_paint.h"\n', "layering"),
    ("judge_write.cpp", 'bool ok(const ApiResult &r) { return ApiCall::judgeWrite(r).accepted; }\n', "envelope"),
    ("typed_call.cpp", 'QCoro::Task<bool> f() { return ApiCall::call<bool>(v, p, b, x, ApiCall::flagIfOk); }\n',
     "envelope"),
    ("status_place.cpp", 'bool ok(const Parts &a) { return a.at("/status") == Json(200); }\n', "envelope"),
    ("message_place.cpp", 'const Places places{"/job_id", "/message"};\n', "envelope"),
    ("status_below.cpp", 'bool ok(const Parts &a) { return a.find("/status/code"); }\n', "envelope"),
    ("sheet_named.cpp", 'void f(QWidget *w) { w->setProperty("css", "color: red"); }\n', "colour"),
    ("sheet_short_hex.cpp", 'void f(QWidget *w) { w->setProperty("css", "background: #fff"); }\n', "colour"),
    ("colour_variable.cpp", 'QColor f() { QColor c(Qt::white); return c; }\n', "colour"),
    ("colour_from_rgb.cpp", 'QColor f() { return QColor::fromRgb(255,0,0); }\n', "colour"),
    ("colour_pen.cpp", 'void f(QPainter &p) { p.setPen(Qt::white); }\n', "colour"),
    # A "//" inside a text is no comment: what follows it on the line is still read.
    ("colour_after_url.cpp", 'void f(QPainter &p) { go("https://x"); p.setBrush(QColor(255, 0, 0)); }\n', "colour"),
    ("look_box.cpp", 'void f(QWidget *w) { Look::box(w, {.fill = Ground::surface()}); }\n', "look"),
    ("look_radius.cpp", 'Look::Box f() { Look::Box b; b.radius = 9; return b; }\n', "look"),
    ("look_palette.cpp", 'QColor f() { return AppTheme::palette().violet; }\n', "look"),
    ("await_options.cpp", 'QCoro::Task<> g() { co_await f(ApiCall::Options{}); }\n', "co_await"),
    ("await_string.cpp", 'QCoro::Task<> g() { co_await f(std::string{"x"}); }\n', "co_await"),
    ("await_list.cpp", 'QCoro::Task<> g() { co_await f(path, {.prefix = x}); }\n', "co_await"),
    ("await_lambda.cpp", 'QCoro::Task<> g() { co_await f([this] { go(); }); }\n', "co_await"),
    ("write_end_switch.cpp", 'void f(WriteEnd e) { switch (e) { case WriteEnd::Saved: break; default: break; } }\n',
     "write-end"),
    ("write_end_compare.cpp", 'bool f(const WriteVerdict &v) { return v.end == WriteEnd::MaybeSaved; }\n', "write-end"),
    ("own_scroll_paging.cpp", 'void f(QListView *v, PageLoader *l) {\n    QObject::connect(v->verticalScrollBar(), '
                              '&QScrollBar::valueChanged, v, [l](int) {\n        spawn(l->loadMore());\n    });\n}\n',
     "paging"),
    ("write_end_using.cpp", 'bool f(WriteEnd e) { using enum WriteEnd; return e != Saved; }\n', "write-end"),
    ("panel_follow.cpp", 'void S::f() { statePanel()->follow(m_state->loadState()); }\n', "page-load"),
    ("pages_fetch.cpp", 'QCoro::Task<Json> S::fetch()\n{\n    co_await m_register->loader()->reload();\n'
                        '    co_return Json::array();\n}\n', "page-load"),
]

# Look-alikes that break no rule.
RULES_HELD = [
    ("comment_words.cpp", '// Reads "response" through payloadOf, painted Qt::white, #include "../sales/x.h"\n'
                          '/* co_await f(Options{}); QColor c(Qt::red); */\nint planted = 0;\n'),
    ("await_named.cpp", 'QCoro::Task<> g() {\n    const ApiCall::Options options{};\n'
                        '    if (co_await f(options)) { Options later{}; }\n}\n'),
    ("theme_colour.cpp", 'QColor f() { return QColor(Qt::transparent); }\n'),
    # Addresses and a record's own fields are no envelope places.
    ("status_address.cpp", 'const QString a = QStringLiteral("/job/status/"), b = QStringLiteral("/messages/");\n'
                           'const Places places{"/job_status", "/status_text"};\n'),
    # A pane follows the state it is handed; a state's own reload answers what it read.
    ("pane_follow.cpp", 'void S::f() { m_panel->follow(m_model->loadState()); }\n'
                        'QCoro::Task<Json> g() { co_await m_loader->reload(); co_return m_rows; }\n'),
    # A form's own check names the end it makes; it tells none apart.
    ("write_end_made.cpp", '// case WriteEnd::Saved: == WriteEnd::MaybeSaved\n'
                           'WriteVerdict f() { return WriteVerdict{WriteEnd::Refused, x}; }\n'),
]

API = '''namespace PlantedApi {
QCoro::Task<ApiCall::WriteOutcome> save(const WritePass &pass, Json body)
{
    return ApiCall::write(pass, ApiCall::WriteVerb::Post, QStringLiteral("/planted/"), std::move(body));
}
} // namespace PlantedApi
'''

# check-writes.py: (file under src/<AREA>/, its text, the words that must name it).
WRITES = [
    ("planted_test_pass.cpp", 'void f() { spawn(PlantedApi::save(WritePassForTests::pass(), Json::object())); }\n',
     "names the tests' pass"),
    ("planted_kept.h", 'struct Kept { const WritePass *pass = nullptr; };\n', "keeps a pass"),
    ("planted_member.h", 'class Kept { const WritePass &m_pass; };\n', "keeps a pass"),
    ("planted_sender.cpp", 'auto put() { return ApiService::post(QStringLiteral("/x/"), Json::object(), true); }\n',
     "sends a write itself"),
]
WRITES_HELD = [
    ("planted_form.cpp", '// Not WritePassForTests, not ApiService::post(: a comment holds no call.\n'
                         'void PlantedForm::save() { m_save->run<ApiCall::WriteOutcome>('
                         '[this](const WritePass &pass) { return PlantedApi::save(pass, body()); }); }\n'),
]
STALE_ENTRY = "auth/planted_nothing_here.cpp"


class PlantedViolations(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory(prefix="dormek-rules-")
        cls.root = pathlib.Path(cls.tmp.name)
        shutil.copytree(ROOT / "src", cls.root / "src")
        shutil.copytree(ROOT / "scripts", cls.root / "scripts", ignore=shutil.ignore_patterns("__pycache__"))
        area = cls.root / "src" / AREA
        for name, text, *_ in RULES + RULES_HELD:
            (area / f"planted_{name}").write_text(text)
        (area / "planted_api.cpp").write_text(API)
        for name, text, *_ in WRITES + WRITES_HELD:
            (area / name).write_text(text)
        with open(cls.root / "scripts" / "write-road.txt", "a") as road:
            road.write(f"{STALE_ENTRY}  a reason\n")
        cls.rules = cls.run_script("check-rules.py")
        cls.writes = cls.run_script("check-writes.py")

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    @classmethod
    def run_script(cls, name):
        return subprocess.run([sys.executable, str(cls.root / "scripts" / name)], capture_output=True, text=True)

    def test_rules_fail_on_each_planted_violation(self):
        self.assertEqual(self.rules.returncode, 1, self.rules.stdout)
        lines = self.rules.stdout.splitlines()
        for name, _, rule in RULES:
            with self.subTest(planted=name):
                wanted = f"rule broken: {rule} {AREA}/planted_{name}"
                self.assertTrue(any(line.startswith(wanted) for line in lines), f"{wanted!r} not in:\n{self.rules.stdout}")

    def test_rules_pass_what_breaks_no_rule(self):
        for name, _ in RULES_HELD:
            with self.subTest(planted=name):
                self.assertNotIn(f"planted_{name}", self.rules.stdout)

    def test_writes_fail_on_each_planted_violation(self):
        self.assertEqual(self.writes.returncode, 1, self.writes.stdout)
        for name, _, words in WRITES:
            with self.subTest(planted=name):
                self.assertTrue(any(words in line and f"src/{AREA}/{name}" in line
                                    for line in self.writes.stdout.splitlines()), self.writes.stdout)

    def test_writes_pass_a_form_on_the_road(self):
        for name, _ in WRITES_HELD:
            self.assertNotIn(name, self.writes.stdout)

    def test_write_road_entry_naming_nothing_fails(self):
        self.assertIn(f"write-road.txt: '{STALE_ENTRY}' names nothing", self.writes.stdout)


# The include check (cmake/include_check.cmake) parses every source of a unity batch alone. The plant:
# a source without one of its includes, whose batch neighbour carries that header. CTest runs this
# class in a tree that has the check (DORMEK_INCLUDE_CHECK_BUILD); without one it is skipped.
PLANT_SOURCE = "src/ui/kit/choice_sheet.cpp"
PLANT_INCLUDE = '#include "ui/private/named_looks.h"'


class IncludeCheckPlant(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        build = os.environ.get("DORMEK_INCLUDE_CHECK_BUILD")
        if not build:
            raise unittest.SkipTest("needs a tree with the include check (DORMEK_INCLUDE_CHECK_BUILD)")
        cls.build = pathlib.Path(build)
        cls.entries = json.loads((cls.build / "compile_commands.json").read_text())
        cls.tmp = tempfile.TemporaryDirectory(prefix="dormek-includes-")
        cls.root = pathlib.Path(cls.tmp.name)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def parse(self, source):
        """Parses `source` as the check parses the planted file's original: its compile line, its launcher."""
        original = str(ROOT / PLANT_SOURCE)
        entry = next(e for e in self.entries if e["file"] == original and "_alone.dir" in e["command"])
        command = entry["command"].replace(f"-c {original}", f"-c {source}")
        command = re.sub(r" -o \S+", f" -o {self.root}/out.o", command)
        command = re.sub(r" -MF \S+", f" -MF {self.root}/out.d", command)
        return subprocess.run(f"{ROOT}/cmake/parse_alone.sh '' {command}", shell=True, cwd=entry["directory"],
                              capture_output=True, text=True)

    def test_a_source_leaning_on_its_neighbour_fails_and_is_named(self):
        text = (ROOT / PLANT_SOURCE).read_text()
        self.assertIn(PLANT_INCLUDE, text)
        planted = self.root / "planted_choice_sheet.cpp"
        planted.write_text(text.replace(PLANT_INCLUDE + "\n", ""))
        batch = self.root / "planted_batch.cpp"
        batch.write_text(f'{PLANT_INCLUDE}\n#include "{planted}"\n')
        in_batch = self.parse(batch)
        self.assertEqual(in_batch.returncode, 0, in_batch.stderr)
        alone = self.parse(planted)
        self.assertNotEqual(alone.returncode, 0)
        self.assertRegex(alone.stderr, rf"{re.escape(str(planted))}:\d+:\d+: error: ")

    def test_every_source_of_a_unity_batch_is_parsed_alone(self):
        batched = set()
        for unity in self.build.rglob("Unity/unity_*.cxx"):
            if unity.relative_to(self.build).parts[0] == "tests":
                continue   # the test programs are left out (cmake/include_check.cmake)
            batched |= set(re.findall(r'^#include "([^"]+\.cpp)"', unity.read_text(), re.M))
        alone = {e["file"] for e in self.entries if "_alone.dir" in e["command"]}
        self.assertTrue(batched)
        self.assertEqual(sorted(batched - alone), [])



# What the types forbid, planted in an area and compiled with that area's own compile line: each plant
# must stop the compiler with the error named, and its control (the same lines done the allowed way)
# must compile, so the error is the one planted. CTest runs this class in a built tree
# (DORMEK_BUILD_TREE); without one it is skipped.
TYPE_PLANT_AREA = "settings"
TYPE_PLANT_HEAD = '#include "core/spawn.h"\n#include "core/log.h"\n#include <QLabel>\n'
TYPE_PLANTS = [
    # (name, planted body, allowed body, error the plant must raise)
    ("write_without_the_road",
     '#include "core/api_call.h"\nQCoro::Task<ApiCall::WriteOutcome> f(Json b) '
     '{ return ApiCall::write(ApiCall::WriteVerb::Post, QStringLiteral("/x/"), std::move(b)); }',
     '#include "core/api_call.h"\nQCoro::Task<ApiCall::WriteOutcome> f(const WritePass &pass, Json b) '
     '{ return ApiCall::write(pass, ApiCall::WriteVerb::Post, QStringLiteral("/x/"), std::move(b)); }',
     r"no matching function for call to .write."),
    ("write_sent_as_a_read",
     '#include "core/api_call.h"\nQCoro::Task<Json> f(Json b) '
     '{ return ApiCall::read(ApiCall::WriteVerb::Put, QStringLiteral("/x/"), std::move(b)); }',
     '#include "core/api_call.h"\nQCoro::Task<Json> f(Json b) '
     '{ return ApiCall::read(ApiCall::ReadVerb::Post, QStringLiteral("/x/"), std::move(b)); }',
     r"cannot convert .ApiCall::WriteVerb. to .ApiCall::ReadVerb."),
    ("pass_made_by_hand",
     '#include "core/write_pass.h"\nvoid f() { const WritePass pass; }',
     '#include "core/write_pass.h"\nvoid f(const WritePass &) {}',
     r"private"),
    ("owner_text_from_exception_text",
     'void f(QLabel *l) { try { throw 1; } catch (...) { l->setText("Error: " + exceptionText(std::current_exception())); } }',
     'void f(QLabel *) { try { throw 1; } catch (...) { qCWarning(lcMain).noquote() << "Error: " + exceptionText(std::current_exception()); } }',
     r"cannot convert .LogText. to .const QString&."),
    ("text_kept_from_exception_text",
     'QString f() { try { throw 1; } catch (...) { return exceptionText(std::current_exception()); } return {}; }',
     'LogText f() { try { throw 1; } catch (...) { return exceptionText(std::current_exception()); } return {}; }',
     r"(could not convert|cannot convert) .*LogText.* to .QString."),
    ("request_off_the_road",
     '#include "core/api_service.h"\nQCoro::Task<ApiResult> f(Json b) '
     '{ return ApiService::post(QStringLiteral("/x/"), std::move(b), true); }',
     '#include "core/api_call.h"\nQCoro::Task<Json> f(Json b) '
     '{ return ApiCall::read(ApiCall::ReadVerb::Post, QStringLiteral("/x/"), std::move(b)); }',
     r"ApiService::post\(.*\).* is private within this context"),
    ("round_button_painted_by_hand",
     '#include "ui/kit/widgets.h"\n#include "ui/theme/icons.h"\n#include "ui/theme/tones.h"\n'
     'void f(QWidget *w) { roundIconButton(Icons::close, 36, 18, Ink::muted(), Ground::quiet(), w); }',
     '#include "ui/kit/round_button.h"\n'
     'void f(QWidget *w) { Kit::roundButton(Kit::RoundKind::close, Kit::Stand::bar, QStringLiteral("Close"), '
     'QStringLiteral("close"), w); }',
     r"roundIconButton. was not declared in this scope"),
    ("card_outlined_by_hand",
     '#include "ui/kit/widgets.h"\n#include <QFrame>\nvoid f(QFrame *w) { setOutlinedPanel(w, 12); }',
     '#include "ui/kit/panel.h"\n#include <QFrame>\nvoid f(QFrame *w) { Kit::outline(w, Kit::Panel::panel, Kit::Fill::surface); }',
     r"setOutlinedPanel. was not declared in this scope"),
    ("badge_coloured_by_hand",
     '#include "ui/kit/widgets.h"\n#include <QLabel>\nvoid f(QLabel *l) { setLabelColor(l, QColor(), QColor()); }',
     '#include "ui/kit/badge_look.h"\n#include <QLabel>\nvoid f(QLabel *l) { Kit::asBadge(l, Kit::Role::positive, Kit::BadgeGround::wash); }',
     r"setLabelColor. was not declared in this scope"),
    # Look:: and Tones:: are ui's own: an area that names one is told it does not exist.
    ("button_drawn_by_hand",
     '#include "ui/kit/control_look.h"\n#include <QPushButton>\nvoid f(QPushButton *b) { Look::button(b, Look::Button::primary); }',
     '#include "ui/kit/control_look.h"\n#include <QPushButton>\n'
     'void f(QPushButton *b) { Kit::asButton(b, Kit::ButtonKind::primary, Kit::Role::accent); }',
     r".Look. has not been declared"),
    ("chip_drawn_by_hand",
     '#include "ui/kit/control_look.h"\n#include <QPushButton>\nvoid f(QPushButton *c) { Look::chip(c); }',
     '#include "ui/kit/control_look.h"\n#include <QPushButton>\nvoid f(QPushButton *c) { Kit::asChip(c, Kit::Role::accent, true); }',
     r".Look. has not been declared"),
    ("ground_left_bare_by_hand",
     '#include "ui/kit/panel.h"\n#include <QWidget>\nvoid f(QWidget *w) { Look::plain(w); }',
     '#include "ui/kit/panel.h"\n#include <QWidget>\nvoid f(QWidget *w) { Kit::bare(w); }',
     r".Look. has not been declared"),
    ("words_coloured_by_hand",
     '#include "ui/kit/tone.h"\nvoid f(QLabel *l) { Look::text(l, Ink::muted(), 12); }',
     '#include "ui/kit/tone.h"\nvoid f(QLabel *l) { Kit::words(l, Kit::Words::muted, Kit::Size::caption); }',
     r".Look. has not been declared"),
    ("box_painted_by_hand",
     '#include "ui/kit/box_look.h"\nvoid f(QLabel *l) { Look::panel(l, Hue::of(Hue::teal), Corner::small); }',
     '#include "ui/kit/panel.h"\nvoid f(QLabel *l) { Kit::ground(l, Kit::Panel::chip, Kit::Tone(Hue::teal)); }',
     r".Look. has not been declared"),
    ("tone_picked_by_hand",
     '#include "ui/kit/tone.h"\nQColor f() { return Tones::accent().ink; }',
     '#include "ui/kit/tone.h"\nQColor f() { return Kit::Tone(Kit::Role::accent).color(); }',
     r".Tones. has not been declared"),
    ("envelope_read_by_hand",
     '#include "core/api_call.h"\nbool f(const ApiResult &r) { return r.envelope() != nullptr; }',
     '#include "core/api_call.h"\nbool f(const Json &a) { return ApiCall::answerOf(a, {}).accepted; }',
     r"ApiResult::envelope\(\) const.* is private within this context"),
]


class TypePlants(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        build = os.environ.get("DORMEK_BUILD_TREE")
        if not build:
            raise unittest.SkipTest("needs a built tree (DORMEK_BUILD_TREE)")
        entries = json.loads((pathlib.Path(build) / "compile_commands.json").read_text())
        cls.entry = next(e for e in entries if f"dormek_{TYPE_PLANT_AREA}_objects.dir/Unity/" in e["file"]
                         and "_alone.dir" not in e["command"])
        cls.tmp = tempfile.TemporaryDirectory(prefix="dormek-types-")

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def compile(self, name, body):
        source = pathlib.Path(self.tmp.name) / f"{name}.cpp"
        source.write_text(TYPE_PLANT_HEAD + body + "\n")
        command = self.entry["command"].replace(f"-c {self.entry['file']}", f"-fsyntax-only {source}")
        command = re.sub(r" -o \S+| -MD| -MT \S+| -MF \S+", "", command)
        return subprocess.run(command, shell=True, cwd=self.entry["directory"], capture_output=True, text=True)

    def test_each_plant_fails_to_compile_and_its_control_compiles(self):
        for name, planted, allowed, error in TYPE_PLANTS:
            with self.subTest(name):
                control = self.compile(name + "_allowed", allowed)
                self.assertEqual(control.returncode, 0, control.stderr)
                plant = self.compile(name, planted)
                self.assertNotEqual(plant.returncode, 0)
                self.assertRegex(plant.stderr, error)

if __name__ == "__main__":
    unittest.main(verbosity=1)
