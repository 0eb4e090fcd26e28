"""Run data files: save writes what the batch tool's save writes, load reads what --load reads,
and a failed or cancelled save leaves the earlier file as it was."""

import os
import stat

import pytest

import pricemaps
from conftest import run_batch, same_bits, set_options

SETTINGS = {"mu": 2.1, "sigma": 0.7, "KK": 30, "s": 7, "c": 0.06, "d3": 0.4, "alpha": 0.3, "seed": 77}


def test_save_writes_the_batch_tools_file_and_load_reads_the_model_back(tmp_path):
    mine = tmp_path / "mine.txt"
    pricemaps.Model(**SETTINGS).save(mine, 500, initial=12.5)
    theirs = tmp_path / "theirs.txt"
    run_batch(*set_options(SETTINGS), "--initial", "12.5", "save", str(theirs), "500")
    assert mine.read_bytes() == theirs.read_bytes()

    loaded = pricemaps.Model.load(mine)
    built = pricemaps.Model(**SETTINGS)
    assert loaded.settings == built.settings
    for table in ["target", "chain", "up_chain", "down_chain"]:
        assert same_bits(getattr(loaded, table), getattr(built, table)), table
    # Loading is --load: the batch tool reads the same file to the same chain.
    assert same_bits(loaded.chain, run_batch("--load", str(mine), "chain").matrix(header=False))
    # Settings after the file, and a seed, as --load FILE --set ... --seed.
    again = pricemaps.Model.load(str(mine), s=3, seed=5)
    assert same_bits(again.path(50), run_batch("--load", str(mine), "--set", "s=3", "--seed", "5", "path", "50")
                     .matrix()[:, 1])


def test_save_draws_on_the_models_random_sequence(tmp_path):
    model = pricemaps.Model(seed=8)
    model.save(tmp_path / "a.txt", 100)
    # The save took 100 draws: what follows is the batch tool's path after them.
    after = model.path(10)
    reference = pricemaps.Model(seed=8)
    reference.path(100)
    assert same_bits(after, reference.path(10))


def test_a_file_that_cannot_be_read_raises_oserror_with_the_reason(tmp_path):
    missing = tmp_path / "missing.txt"
    broken = tmp_path / "broken.txt"
    broken.write_text("not a run file\r\n")
    for path in [missing, broken, tmp_path]:
        with pytest.raises(OSError) as raised:
            pricemaps.Model.load(path)
        assert str(raised.value) == run_batch("--load", str(path), "target", check=False).message
    with pytest.raises(ValueError, match="^path='': the file name is empty$"):
        pricemaps.Model.load("")


def test_a_failed_save_raises_oserror_and_keeps_the_earlier_file(tmp_path):
    model = pricemaps.Model()
    with pytest.raises(OSError, match="No such file or directory"):
        model.save(tmp_path / "no" / "such" / "dir.txt", 10)
    with pytest.raises(OSError):
        model.save(tmp_path, 10)  # a directory is not replaced
    earlier = tmp_path / "earlier.txt"
    earlier.write_bytes(b"keep me")
    if os.geteuid() != 0:
        # A file the user may write is written in place even in a folder the user may not write;
        # one the user may not write either is refused.
        os.chmod(earlier, stat.S_IRUSR)
        os.chmod(tmp_path, stat.S_IRUSR | stat.S_IXUSR)
        try:
            with pytest.raises(OSError, match="Permission denied"):
                model.save(earlier, 10)
        finally:
            os.chmod(tmp_path, stat.S_IRWXU)
            os.chmod(earlier, stat.S_IRUSR | stat.S_IWUSR)
    assert earlier.read_bytes() == b"keep me"
    assert sorted(p.name for p in tmp_path.iterdir()) == ["earlier.txt"]
    with pytest.raises(ValueError, match="^steps=-3: the number of steps must be a whole number"):
        model.save(earlier, -3)
    with pytest.raises(ValueError, match="^path='': the file name is empty$"):
        model.save("", 3)
