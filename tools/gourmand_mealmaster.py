#!/usr/bin/python3
"""Reads a MealMaster file with Debian's gourmand and writes it back out.

Usage: xvfb-run -a gourmand_mealmaster.py IN OUT

Imports the MealMaster file IN (code page 437) into a new gourmand database
in a temporary home, prints what gourmand holds, and exports all of those
recipes with gourmand's MealMaster exporter to OUT (UTF-8, as gourmand
writes). Printed, tab-separated, in the order gourmand imported them:

    recipe TITLE
    heading NAME                     (where a group of ingredients starts)
    ingredient AMOUNT UNIT ITEM      (as gourmand writes them: "1 1/2", "2-3";
                                      "(optional)" after an optional item)
    instructions TEXT                (line breaks as blanks)

gourmand needs a display (hence xvfb-run) and stops twice at a dialog on the
way: its notice that it upgrades a new database (passed over here) and its
choice of encoding (cp437 chosen here). Its MealMaster start pattern has its
inline flag after the "^", which Python 3.11 refuses; the flag is moved to
the front in memory, the installed files left as they are.
"""
import os
import shutil
import sys
import tempfile


def main():
    source, target = sys.argv[1], sys.argv[2]
    home = tempfile.mkdtemp(prefix="gourmand-")
    try:
        # Nothing of gourmand's or GTK's is left in the user's own directories.
        os.environ["HOME"] = home
        for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"):
            os.environ[name] = home + "/" + name.lower()
        os.makedirs(home + "/gourmand")
        # gourmand parses the command line when imported.
        sys.argv = [sys.argv[0], "--gourmand-directory", home + "/gourmand"]
        run(source, target)
    finally:
        shutil.rmtree(home, ignore_errors=True)


def run(source, target):
    # gourmand talks on standard output; the listing alone goes there.
    listing = sys.stdout
    listing.reconfigure(encoding="utf-8")
    sys.stdout = sys.stderr
    from gourmand.plugins.import_export.mealmaster_plugin import mealmaster_importer

    pattern = mealmaster_importer.mm_start_pattern
    mealmaster_importer.mm_start_pattern = "(?i)" + pattern.replace("(?i)", "")

    from gourmand import check_encodings
    from gourmand.importers import plaintext_importer

    plaintext_importer.check_encodings.get_file = (
        lambda name, encodings=None: check_encodings.GetFile(name, ["cp437"]).lines)

    import gourmand.backends.db

    gourmand.backends.db.show_message = lambda **_: None

    from gourmand import convert
    from gourmand.plugins.import_export.mealmaster_plugin.mealmaster_exporter_plugin import (
        MealmasterExporterPlugin)
    from gourmand.plugins.import_export.mealmaster_plugin.mealmaster_importer_plugin import (
        MealmasterImporterPlugin)
    from gourmand.recipeManager import dbargs, get_recipe_manager

    def fraction(number):
        return convert.float_to_frac(number, fractions=convert.FRACTIONS_ASCII)

    database = get_recipe_manager(**dbargs)
    plugin = MealmasterImporterPlugin()
    if not plugin.test_file(source):
        sys.exit("gourmand does not take %s for a MealMaster file" % source)
    importer = plugin.get_importer(source)
    importer.pre_run()
    # do_run, not run: run turns a failure into a signal that only a main loop would deliver.
    importer.do_run()
    recipes = importer.added_recs
    for recipe in recipes:
        print("recipe\t%s" % recipe.title, file=listing)
        group = None
        for ingredient in database.get_ings(recipe):
            if ingredient.inggroup and ingredient.inggroup != group:
                group = ingredient.inggroup
                print("heading\t%s" % group, file=listing)
            amount = fraction(ingredient.amount)
            if ingredient.rangeamount:
                amount += "-" + fraction(ingredient.rangeamount)
            item = (ingredient.item or "") + (" (optional)" if ingredient.optional else "")
            print("ingredient\t%s\t%s\t%s" % (amount, ingredient.unit or "", item), file=listing)
        print("instructions\t%s" % " ".join((recipe.instructions or "").split()), file=listing)
    exporter = MealmasterExporterPlugin().get_multiple_exporter(
        {"rd": database, "rv": recipes, "file": target})
    exporter.do_run()


if __name__ == "__main__":
    main()
